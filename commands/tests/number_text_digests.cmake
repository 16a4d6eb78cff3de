# ParseNumber and FormatNumber against digests recorded with the x87 unit, and
# the tool that records them.
add_executable(number_text_digests_tests ${CMAKE_CURRENT_LIST_DIR}/NumberTextDigestsTest.cpp)
target_include_directories(number_text_digests_tests PRIVATE ${PROJECT_SOURCE_DIR}/solver/tests)
target_link_libraries(number_text_digests_tests PRIVATE fizika_commands fizika_warnings GTest::gtest_main)
gtest_discover_tests(number_text_digests_tests DISCOVERY_TIMEOUT 30)

add_executable(write_number_text_digests ${CMAKE_CURRENT_LIST_DIR}/WriteNumberTextDigests.cpp)
target_include_directories(write_number_text_digests PRIVATE ${PROJECT_SOURCE_DIR}/solver/tests)
target_link_libraries(write_number_text_digests PRIVATE fizika_commands fizika_warnings)

add_custom_target(update_digests
  COMMAND write_extended_digests ${PROJECT_SOURCE_DIR}/solver/tests/ExtendedDigests.inc
  COMMAND write_number_text_digests ${PROJECT_SOURCE_DIR}/commands/tests/NumberTextDigests.inc
  COMMENT "Recording the x87 unit's digests into the source tree"
  VERBATIM)

# The core's arithmetic as on a target with neither a 128-bit integer nor the
# x87: the software extended type over the portable wide helpers, against the
# x87 unit and the recorded digests.
add_executable(portable_core_tests
  ${PROJECT_SOURCE_DIR}/solver/Arithmetic.cpp
  ${PROJECT_SOURCE_DIR}/solver/SoftExtended.cpp
  ${PROJECT_SOURCE_DIR}/commands/NumberText.cpp
  ${PROJECT_SOURCE_DIR}/solver/tests/ArithmeticTest.cpp
  ${PROJECT_SOURCE_DIR}/solver/tests/ExtendedDigestsTest.cpp
  ${PROJECT_SOURCE_DIR}/solver/tests/SoftExtendedTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NumberTextDigestsTest.cpp)
target_include_directories(portable_core_tests PRIVATE
  ${PROJECT_SOURCE_DIR}/solver ${PROJECT_SOURCE_DIR}/commands ${PROJECT_SOURCE_DIR}/solver/tests)
target_compile_definitions(portable_core_tests PRIVATE FIZIKA_SOFT_EXTENDED FIZIKA_PORTABLE_WIDE)
target_link_libraries(portable_core_tests PRIVATE fizika_warnings GTest::gtest_main)
gtest_discover_tests(portable_core_tests TEST_PREFIX portable_wide. DISCOVERY_TIMEOUT 30)
