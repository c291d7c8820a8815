# The reef tool away from its build tree: a copy of the binary, run inside a copy of the data tree with neither
# --root nor REEF_ROOT, checks that tree (found upward from the current folder); and with one small-fish track
# cut to 150 records, which leaves its fish inside the field, the check fails and names the last record.
#   cmake -DREEF=<reef> -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch> [-DEMULATOR=<a|b>] -P relocated.cmake
string(REPLACE "|" ";" emulator "${EMULATOR}")  # the emulator of a cross build, joined by '|'
include(${CMAKE_CURRENT_LIST_DIR}/../expect_run.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/app/bin)
file(COPY ${SOURCE_DIR}/res ${SOURCE_DIR}/distribution DESTINATION ${WORK_DIR}/app)
file(COPY ${REEF} DESTINATION ${WORK_DIR}/app/bin)
set(reef ${WORK_DIR}/app/bin/reef)
set(inside ${WORK_DIR}/app/res/GameReefHuntRes/config)

# run_check(FOLDER REEF_ROOT STATUS TEXT): `reef check` run in FOLDER, with REEF_ROOT set to the value given or
# unset for "-", exits with STATUS and prints TEXT.
function(run_check folder root expected_status expected_text)
  if(root STREQUAL "-")
    set(env --unset=REEF_ROOT)
  else()
    set(env REEF_ROOT=${root})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${emulator} ${reef} check
                  WORKING_DIRECTORY ${folder} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  expect_run("reef check in ${folder}" "${status}" ${expected_status} "${out}${err}" "${expected_text}")
endfunction()

# Found three folders up, and written the way one would type it from there.
run_check(${inside} - 0 "reef check: ../../..\n")
run_check(${inside} - 0 "ok, no problems")
# REEF_ROOT comes before the search; from the file system's root nothing is found, and that is wrong use.
run_check(/ ${WORK_DIR}/app 0 "reef check: ${WORK_DIR}/app\n")
run_check(/ - 2 "reef check: no app root: neither the current folder nor any folder above it holds res/GameReefHuntRes, and REEF_ROOT is not set")
run_check(${inside} ${WORK_DIR}/no-such-folder 2 "REEF_ROOT '${WORK_DIR}/no-such-folder' is not a folder")

# Small track 103 cut to its first 150 records: a header of two lines, the records, and the closing lines.
set(track ${WORK_DIR}/app/res/GameReefHuntRes/config/track/small/103.cfg)
file(STRINGS ${track} lines)
list(SUBLIST lines 0 152 kept)
list(JOIN kept "\n" text)
file(WRITE ${track} "${text}\n}\nreturn TrackSet\n")
run_check(${inside} - 1 "res/GameReefHuntRes/config/track/small/103.cfg:152:5: record 150: ends inside the field at (414, 375)\n")
run_check(${inside} - 1 "1 problem\n")
