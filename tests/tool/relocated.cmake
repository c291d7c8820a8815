# The reef tool away from its build tree: a copy of the binary, run inside a copy of the data tree with neither
# --root nor REEF_ROOT, checks that tree (found upward from the current folder); and with one small-fish track
# cut to 150 records, which leaves its fish inside the field, the check fails and names the last record.
#   cmake -DREEF=<reef> -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch> [-DEMULATOR=<a|b>] -P relocated.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")  # the emulator of a cross build, joined by '|'
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/app/bin)
file(COPY ${SOURCE_DIR}/res ${SOURCE_DIR}/distribution DESTINATION ${WORK_DIR}/app)
file(COPY ${REEF} DESTINATION ${WORK_DIR}/app/bin)
set(reef ${WORK_DIR}/app/bin/reef)
set(inside ${WORK_DIR}/app/res/GameReefHuntRes/config)

function(run_check expected_status expected_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=REEF_ROOT ${emulator} ${reef} check
                  WORKING_DIRECTORY ${inside} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "reef check in ${inside} exited ${status}, expected ${expected_status}:\n${out}${err}")
  endif()
  string(FIND "${out}" "${expected_text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "reef check in ${inside} did not print '${expected_text}':\n${out}${err}")
  endif()
endfunction()

# Found three folders up, and written the way one would type it from there.
run_check(0 "reef check: ../../..\n")
run_check(0 "ok, no problems")

# Small track 103 cut to its first 150 records: a header of two lines, the records, and the closing lines.
set(track ${WORK_DIR}/app/res/GameReefHuntRes/config/track/small/103.cfg)
file(STRINGS ${track} lines)
list(SUBLIST lines 0 152 kept)
list(JOIN kept "\n" text)
file(WRITE ${track} "${text}\n}\nreturn TrackSet\n")
run_check(1 "res/GameReefHuntRes/config/track/small/103:152:5: record 150: ends inside the field at (414, 375)\n")
run_check(1 "1 problem\n")
