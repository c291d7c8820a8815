# `reef gen` reads the rows of the designs that are data (designs/small/...) from the data tree it runs in, here a copy of the
# designs beside an empty module folder: as committed they give the shipped modules byte for byte; a value out of
# range fails that member alone, said with its line and column; a file that is no TOML fails every member and no
# track of another family.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" emulator "${EMULATOR}")
set(folder res/GameReefHuntRes/config/track/small)
set(school ${WORK_DIR}/designs/small/school.toml)

function(fresh_tree)
  file(REMOVE_RECURSE ${WORK_DIR})
  file(MAKE_DIRECTORY ${WORK_DIR}/${folder})
  file(COPY ${SOURCE_DIR}/designs DESTINATION ${WORK_DIR})
endfunction()

function(gen)
  get_filename_component(size ${folder} NAME)  # the size class of the folder the tracks are looked for in
  execute_process(COMMAND ${CMAKE_COMMAND} -E env REEF_ROOT=${WORK_DIR} NO_COLOR=1 ${emulator} ${REEF} gen ${size} ${ARGN}
                  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status ${status} PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

function(expect_shipped id)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${folder}/${id}.cfg
                          ${SOURCE_DIR}/${folder}/${id}.cfg RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "small ${id} from the copied rows differs from the shipped module")
  endif()
endfunction()

# As committed.
fresh_tree()
gen(11101 11103 11113)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "reef gen of the school's rows failed (${status}):\n${output}")
endif()
foreach(id 11101 11103 11113)
  expect_shipped(${id})
endforeach()

# 11103's straight out of range: 11103 fails with the place of the value, 11102 is written as shipped.
fresh_tree()
file(READ ${school} text)
string(REPLACE "{id = 11103, x = 602, y = 943, about = 440, straight = 65," "{id = 11103, x = 602, y = 943, about = 440, straight = -1,"
       bad "${text}")
file(WRITE ${school} "${bad}")
# Its line: one more than the line ends before it.
string(FIND "${bad}" "{id = 11103," at)
string(SUBSTRING "${bad}" 0 ${at} before)
string(REGEX MATCHALL "\n" ends "${before}")
list(LENGTH ends line)
math(EXPR line "${line} + 1")
gen(11102 11103)
set(want "designs/small/school.toml:${line}:58: small 11103: straight: expected 0 to 1000 records, saw -1\n")
if(NOT status EQUAL 1 OR NOT err STREQUAL want)
  message(FATAL_ERROR "a value out of range: expected exit 1 and\n${want}saw ${status}:\n${output}")
endif()
expect_shipped(11102)

# No TOML at all: every member fails at the fault's place, a crossing of another family is written as shipped.
fresh_tree()
file(WRITE ${school} "members = [\n  {id = 11101, x = },\n]\n")
gen(11101 11102 101)
if(NOT status EQUAL 1 OR NOT output MATCHES "designs/small/school.toml:2:20: [^\n]*\ndesigns/small/school.toml:2:20: ")
  message(FATAL_ERROR "a file that is no TOML: expected exit 1 and the place of the fault twice, saw ${status}:\n${output}")
endif()
expect_shipped(101)

# A fitted piece whose goal no course meets: 2003 fails at the field of its goal, 2010 of the same file is written as
# shipped.
fresh_tree()
set(cruises ${WORK_DIR}/designs/small/cruises_pieces.toml)
file(READ ${cruises} text)
string(REPLACE "record = 141, x = 638, y = 269, heading = 46," "record = 141, x = 638, y = 269, heading = 226," bad "${text}")
file(WRITE ${cruises} "${bad}")
gen(2003 2010)
set(fault "designs/small/cruises_pieces.toml:[0-9]+:39: small 2003: reach.x: no turn and arc from record 53 meets \\(638, 269\\) facing 226 on record 141")
if(NOT status EQUAL 1 OR NOT err MATCHES "^${fault}\n$")
  message(FATAL_ERROR "a fitted goal out of reach: expected exit 1 and its place, saw ${status}:\n${output}")
endif()
expect_shipped(2010)

# The rings' rows: a ring whose sense is no word of its field fails with the place of the word, and so does the ring
# it is the mirror image of, which is tuned with it; a crossing of another family is written as shipped.
fresh_tree()
set(rings ${WORK_DIR}/designs/small/rings.toml)
file(READ ${rings} text)
string(REPLACE "rotation = 270, sense = \"clockwise\", rate = 0.398" "rotation = 270, sense = \"sideways\", rate = 0.398"
       bad "${text}")
file(WRITE ${rings} "${bad}")
gen(10024 10028 101)
set(fault "designs/small/rings.toml:[0-9]+:92: small 10028: sense: expected clockwise or counter-clockwise, saw \"sideways\"")
if(NOT status EQUAL 1 OR NOT err MATCHES "^${fault} \\(and small 10024, [^\n]*\\)\n${fault}\n$")
  message(FATAL_ERROR "a ring's sense misspelt: expected exit 1 and its place twice, saw ${status}:\n${output}")
endif()
expect_shipped(101)

# The big rows: a level row whose exit is no point fails with its place, and so does the track made from it (30056
# opens as 30020 moved); another level row is written as shipped.
set(folder res/GameReefHuntRes/config/track/big)
fresh_tree()
set(level ${WORK_DIR}/designs/big/level.toml)
file(READ ${level} text)
string(REPLACE "[980, 250]], exit = [1300, 260]" "[980, 250]], exit = [1300]" bad "${text}")
file(WRITE ${level} "${bad}")
gen(30020 30056 10001)
set(fault "designs/big/level.toml:[0-9]+:[0-9]+: big 30020: route.exit: expected a point \\[x, y\\], saw an array")
if(NOT status EQUAL 1 OR NOT err MATCHES "^${fault}\n${fault} \\(and big 30056, which is made from big 30020, is not laid\\)\n$")
  message(FATAL_ERROR "a level row's exit that is no point: expected exit 1 and its place twice, saw ${status}:\n${output}")
endif()
expect_shipped(10001)

# The dashes' pieces: a pin 1030 misses fails 1030 at the pin, a fit whose aim no bend of its 48 records reaches
# fails 1027 at the fit; 1001 is written as shipped.
set(folder res/GameReefHuntRes/config/track/small)
fresh_tree()
set(dashes ${WORK_DIR}/designs/small/dashes.toml)
file(READ ${dashes} text)
string(REPLACE "{piece = \"pin\", record = 90, x = 556, y = 314, rotation = 292}"
               "{piece = \"pin\", record = 90, x = 556, y = 315, rotation = 292}" bad "${text}")
string(REPLACE "{piece = \"aim\", x = 318, y = 448}" "{piece = \"aim\", x = 318, y = 1048}" bad "${bad}")
file(WRITE ${dashes} "${bad}")
gen(1027 1030 1001)
set(reach "designs/small/dashes.toml:[0-9]+:3: small 1027: fit after record 23: expected its goals in reach, [^\n]*")
set(pin "designs/small/dashes.toml:[0-9]+:3: small 1030: pin: record 90: pinned \\(556, 315\\) facing 292, got \\(556, 314\\) facing 292")
if(NOT status EQUAL 1 OR NOT err MATCHES "^${reach}\n${pin}\n$")
  message(FATAL_ERROR "a dash's pin missed and a fit out of reach: expected exit 1 and their places, saw ${status}:\n${output}")
endif()
expect_shipped(1001)
