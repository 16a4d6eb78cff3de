file(GLOB solver_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
add_executable(solver_tests ${solver_test_sources})
target_link_libraries(solver_tests PRIVATE fizika_solver fizika_warnings GTest::gtest_main)
include(GoogleTest)
gtest_discover_tests(solver_tests DISCOVERY_TIMEOUT 30)

# Records the x87 unit's digests for ExtendedDigestsTest; the update_digests
# target runs it (and its NumberText counterpart) into the source tree, in a
# build on x86 without FIZIKA_SOFT_EXTENDED.
add_executable(write_extended_digests ${CMAKE_CURRENT_LIST_DIR}/WriteExtendedDigests.cpp)
target_link_libraries(write_extended_digests PRIVATE fizika_solver fizika_warnings)
