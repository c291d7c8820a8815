# Testing is set up only when the test suite is built; otherwise reef_add_test adds nothing, so that the folders
# of the libraries can call it unconditionally.
if(REEF_BUILD_TESTS)
  include(CTest)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# reef_add_test(NAME [SOURCES ...] DEPS ...): one GoogleTest binary of every *_test.cpp in the calling folder plus
# SOURCES, its cases registered with CTest one by one. Tests run from the source root so that they can read the
# shipped data and testdata/.
function(reef_add_test name)
  if(NOT REEF_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${name} ${tests} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} reef_warnings GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})  # tests reach the libraries' own headers
  target_compile_definitions(${name} PRIVATE REEF_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# A cross build's programs run under its emulator (cmake/toolchains/). CTest puts it in front of a test whose
# command is one of our targets by itself; scripts that run our programs take it as REEF_EMULATOR, joined by '|' so
# that it survives the trip through add_test, and empty in a native build.
string(REPLACE ";" "|" REEF_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}")
# The same for a test that runs one of our programs through the shell: the emulator's words and a space, to stand
# before the program's path.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " REEF_EMULATOR_SHELL)
if(REEF_EMULATOR_SHELL)
  string(APPEND REEF_EMULATOR_SHELL " ")
endif()
