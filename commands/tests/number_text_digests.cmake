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
