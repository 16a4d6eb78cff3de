# The monkey: thousands of random actions on the real window, each checked.
# Its own binary, so that its long run and its seed stay apart from the
# window tests.
add_executable(fizika_monkey_tests main.cpp monkey/MonkeyTest.cpp)
target_link_libraries(fizika_monkey_tests PRIVATE fizika_window fizika_warnings Qt6::Test GTest::gtest)
add_test(NAME window.monkey COMMAND fizika_monkey_tests)
set_tests_properties(window.monkey PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  TIMEOUT 300)
