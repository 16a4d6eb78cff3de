# Number text conversion: fixed cases, and a randomised comparison with an
# MPFR/GMP model (test-only dependencies).
include(GoogleTest)

add_executable(number_text_tests ${CMAKE_CURRENT_LIST_DIR}/NumberTextTest.cpp)
target_link_libraries(number_text_tests PRIVATE fizika_commands fizika_warnings GTest::gtest_main)
gtest_discover_tests(number_text_tests DISCOVERY_TIMEOUT 30)

find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
find_path(GMP_INCLUDE_DIR gmp.h)
find_library(GMP_LIBRARY gmp)
if(NOT MPFR_INCLUDE_DIR OR NOT MPFR_LIBRARY OR NOT GMP_INCLUDE_DIR OR NOT GMP_LIBRARY)
  message(FATAL_ERROR "The number text model test needs MPFR and GMP (Debian: libmpfr-dev libgmp-dev)")
endif()

add_executable(number_text_model_tests ${CMAKE_CURRENT_LIST_DIR}/NumberTextModelTest.cpp)
target_include_directories(number_text_model_tests PRIVATE ${MPFR_INCLUDE_DIR} ${GMP_INCLUDE_DIR})
target_link_libraries(number_text_model_tests PRIVATE
  fizika_commands fizika_warnings GTest::gtest_main ${MPFR_LIBRARY} ${GMP_LIBRARY})
gtest_discover_tests(number_text_model_tests DISCOVERY_TIMEOUT 30)
