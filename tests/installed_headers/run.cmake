# The public headers as a game meets them: installs BUILD_DIR into WORK_DIR/prefix, then takes every header under
# its include/ by itself with only that include/ on the path.
#   MODE=alone          each header compiles on its own, warnings (conversions among them) as errors
#   MODE=no_intrinsics  no header pulls in a processor's intrinsics, directly or through another header
#   cmake -DMODE= -DBUILD_DIR= -DWORK_DIR= -DCXX= -P run.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix OUTPUT_QUIET
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "install failed")
endif()
set(include_dir ${WORK_DIR}/prefix/include)
file(GLOB_RECURSE headers RELATIVE ${include_dir} ${include_dir}/*)
if(NOT headers)
  message(FATAL_ERROR "the install holds no headers")
endif()

set(faults "")
foreach(header IN LISTS headers)
  if(NOT header MATCHES "^reef/[a-z_]+/[a-z_]+\\.hpp$")
    string(APPEND faults "\n${header}: outside include/reef/<library>/, or not a header")
    continue()
  endif()
  # A source that includes the header and nothing else, as the first line of a game's file would.
  string(MAKE_C_IDENTIFIER ${header} name)
  set(source ${WORK_DIR}/alone/${name}.cpp)
  file(WRITE ${source} "#include <${header}>\n")
  if(MODE STREQUAL "alone")
    execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Werror -I ${include_dir}
                            ${source}
                    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
    if(rc)
      string(APPEND faults "\n${header} does not compile alone:\n${out}${err}")
    endif()
  elseif(MODE STREQUAL "no_intrinsics")
    # The make rule of the header names every file it pulls in, however deep.
    execute_process(COMMAND ${CXX} -std=c++20 -M -I ${include_dir} ${source}
                    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE deps)
    if(rc)
      string(APPEND faults "\n${header}: listing what it includes failed:\n${err}")
    elseif(deps MATCHES "[/ ]([a-z0-9_]*intrin|arm_neon|arm_sve|arm_acle|arm_fp16)\\.h")
      string(APPEND faults "\n${header} pulls in the intrinsics header ${CMAKE_MATCH_1}.h")
    endif()
  else()
    message(FATAL_ERROR "MODE is alone or no_intrinsics, not '${MODE}'")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "installed headers:${faults}")
endif()
list(LENGTH headers count)
message(STATUS "${count} installed headers, MODE=${MODE}: all hold")
