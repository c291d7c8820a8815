# Installs the build tree into a scratch prefix, then configures, builds and runs the consumer against it. A cross
# build passes its TOOLCHAIN file and the EMULATOR (joined by '|') that runs the consumer.
include(${CMAKE_CURRENT_LIST_DIR}/../build_against_install.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
build_against_install(${SOURCE_DIR}/tests/consumer "the consumer")
execute_process(COMMAND ${emulator} ${WORK_DIR}/build/consumer ${SOURCE_DIR} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the consumer failed")
endif()
