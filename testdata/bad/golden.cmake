# Runs `reef ARGS` and compares its whole output (stdout, then stderr, then the exit status) with EXPECTED.
# Arguments, and the EMULATOR a cross build runs the tool under, are joined by '|' so that they survive the trip
# through add_test.
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${REEF} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
set(actual "${out}${err}exit status ${status}\n")
file(WRITE ${ACTUAL} "${actual}")
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "the output of 'reef ${args}' differs from ${EXPECTED}; it is kept in ${ACTUAL}")
endif()
