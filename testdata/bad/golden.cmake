# Runs `reef ARGS` and compares its whole output (stdout, then stderr, then the exit status) with EXPECTED.
# Arguments, and the EMULATOR a cross build runs the tool under, are joined by '|' so that they survive the trip
# through add_test.
#
# With REEF_UPDATE_GOLDEN set in the environment it writes the output to EXPECTED instead (beside it, then renamed
# over it, and only when it differs), so that `REEF_UPDATE_GOLDEN=1 ctest -L golden` brings every golden file up
# to date after a change that is meant, such as a track added to the manifest; `git diff testdata` shows the change.
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" emulator "${EMULATOR}")
execute_process(COMMAND ${emulator} ${REEF} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
set(actual "${out}${err}exit status ${status}\n")
file(WRITE ${ACTUAL} "${actual}")
set(expected "")
if(EXISTS ${EXPECTED})
  file(READ ${EXPECTED} expected)
endif()
if(actual STREQUAL expected)
  return()
endif()
if(DEFINED ENV{REEF_UPDATE_GOLDEN} AND NOT "$ENV{REEF_UPDATE_GOLDEN}" STREQUAL "")
  file(WRITE ${EXPECTED}.new "${actual}")
  file(RENAME ${EXPECTED}.new ${EXPECTED})
  message(STATUS "updated ${EXPECTED}")
  return()
endif()
execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
message(FATAL_ERROR "the output of 'reef ${args}' differs from ${EXPECTED}; it is kept in ${ACTUAL}. If the change "
                    "is meant, REEF_UPDATE_GOLDEN=1 ctest -L golden writes it into the golden files")
