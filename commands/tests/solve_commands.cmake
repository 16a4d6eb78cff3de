# The solve problems that every front end's tests share, as a C++ table.
set(solve_cases_json ${CMAKE_CURRENT_LIST_DIR}/solve-cases.json)
set(solve_cases_inc ${CMAKE_CURRENT_BINARY_DIR}/generated/SolveCases.inc)
add_custom_command(
  OUTPUT ${solve_cases_inc}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${solve_cases_json} -DOUTPUT=${solve_cases_inc}
          -P ${PROJECT_SOURCE_DIR}/cmake/SolveCasesToCpp.cmake
  DEPENDS ${solve_cases_json} ${PROJECT_SOURCE_DIR}/cmake/SolveCasesToCpp.cmake
  COMMENT "Solve cases for the tests")
add_library(fizika_solve_cases STATIC ${CMAKE_CURRENT_LIST_DIR}/SolveCases.cpp ${solve_cases_inc})
target_include_directories(fizika_solve_cases PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_BINARY_DIR}/generated)
target_link_libraries(fizika_solve_cases PUBLIC fizika_commands PRIVATE fizika_warnings)

add_executable(solve_command_tests SolveCommandsTest.cpp FirstStepTest.cpp ExplanationTest.cpp WindowDescriptionTest.cpp
                                   ErrorTextTest.cpp GuideTest.cpp)
target_link_libraries(solve_command_tests PRIVATE fizika_commands fizika_solve_cases fizika_warnings GTest::gtest_main)
# The help must say what the full user guide says.
target_compile_definitions(solve_command_tests PRIVATE FIZIKA_USER_GUIDE="${PROJECT_SOURCE_DIR}/docs/guide.ru.md")
include(GoogleTest)
gtest_discover_tests(solve_command_tests DISCOVERY_TIMEOUT 30)
