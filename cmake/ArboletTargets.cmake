# Helpers shared by the subsystem CMakeLists.

# Our own code builds with warnings as errors.
# GCC 12 reports -Wrestrict for std::string concatenation in optimised builds
# (GCC bug 105651), a false alarm, so that warning is off.
function(arbolet_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# arbolet_library(name SOURCES ... [LIBS ...]): a static library of one
# subsystem; sources are named from the subsystem's folder, includes are
# rooted at src/ ("shell/error.h").
function(arbolet_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  arbolet_warnings(${name})
endfunction()

# arbolet_test(name SOURCES ... [LIBS ...]): one GoogleTest binary, each of
# its tests registered with CTest. Tests run with the build's test directory
# as their working directory and know the program directory through
# ARBOLET_BIN_DIR.
function(arbolet_test name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/win32_test_skips.txt)
  if(NOT ARBOLET_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ARBOLET_TEST_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    ARBOLET_BIN_DIR="${ARBOLET_BIN_DIR}"
    ARBOLET_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  arbolet_warnings(${name})
  if(WIN32)
    # Under wine every start costs a wine process: each binary runs whole,
    # as one test of CTest.
    # The tests that cannot run there are named, with their reasons, in
    # cmake/win32_test_skips.txt.
    target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/cmake/win32_test_compat.h)
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/win32_test_skips.txt skips REGEX "^[A-Za-z]")
    list(JOIN skips ":" skip_filter)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 "--gtest_filter=-${skip_filter}"
             WORKING_DIRECTORY ${ARBOLET_TEST_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "ARBOLET_BIN_DIR=${ARBOLET_BIN_DIR}")
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${ARBOLET_TEST_DIR}
    PROPERTIES ENVIRONMENT "ARBOLET_BIN_DIR=${ARBOLET_BIN_DIR}")
endfunction()
