# The installed reef is enough to make and change tracks: installed from the build tree to a scratch prefix and run in
# a copy of the data tree that holds no C++ and no CMake file (res/, distribution/ and designs/ alone), it makes
# every shipped module again byte for byte; in a tree of the shipped modules alone (res/ and distribution/) it
# makes none and says why; and with one row more in the manifest and one in a design file, gen, lint, track,
# plot, list and atlas all know the new track without the tool being built again.
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch> [-DEMULATOR=<a|b>] -P installed.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../expect_run.cmake)
string(REPLACE "|" ";" emulator "${EMULATOR}")
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix --component tool
                OUTPUT_QUIET RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "installing the tool failed")
endif()
set(reef ${WORK_DIR}/prefix/bin/reef)
set(tracks res/GameReefHuntRes/config/track)

# run(FOLDER ARGS...): the installed reef in FOLDER, which it takes for its app root; sets `status` and `output`.
function(run folder)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=REEF_ROOT NO_COLOR=1 ${emulator} ${reef} ${ARGN}
                  WORKING_DIRECTORY ${folder} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status ${code} PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

# The modules under `root`'s track folders, as paths from the root.
function(modules_of root out)
  file(GLOB_RECURSE found RELATIVE ${root} ${root}/${tracks}/*.cfg)
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A data tree: the shipped data and the designs, without a single file of the build.
set(tree ${WORK_DIR}/tree)
file(MAKE_DIRECTORY ${tree} ${WORK_DIR}/out)
file(COPY ${SOURCE_DIR}/res ${SOURCE_DIR}/distribution ${SOURCE_DIR}/designs DESTINATION ${tree})
file(GLOB_RECURSE sources ${tree}/*.cpp ${tree}/*.hpp ${tree}/*.h ${tree}/CMakeLists.txt ${tree}/*.cmake)
if(sources)
  message(FATAL_ERROR "the data tree holds files of the build: ${sources}")
endif()

# Every module again from the designs alone, into --out, byte for byte the shipped ones.
run(${tree} gen --out ${WORK_DIR}/out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "reef gen in the data tree exited ${status}:\n${output}")
endif()
modules_of(${SOURCE_DIR} shipped)
modules_of(${WORK_DIR}/out made)
list(LENGTH shipped count)
if(NOT made STREQUAL shipped)
  message(FATAL_ERROR "reef gen made other modules than the ${count} shipped:\nmade: ${made}\nshipped: ${shipped}")
endif()
foreach(module IN LISTS shipped)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/out/${module} ${SOURCE_DIR}/${module}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${module} made by the installed reef differs from the shipped one")
  endif()
endforeach()
run(${tree} list)
string(REGEX MATCHALL "\n" lines "${output}")
list(LENGTH lines listed)
if(NOT listed EQUAL count)
  message(FATAL_ERROR "reef list in the data tree lists ${listed} tracks, the tree ships ${count}:\n${output}")
endif()
message(STATUS "the installed reef made the ${count} shipped modules byte for byte")

# The shipped modules alone: no designs, so no module, and why.
set(shipped_only ${WORK_DIR}/shipped-only)
file(MAKE_DIRECTORY ${shipped_only} ${WORK_DIR}/none)
file(COPY ${SOURCE_DIR}/res ${SOURCE_DIR}/distribution DESTINATION ${shipped_only})
run(${shipped_only} gen --out ${WORK_DIR}/none)
expect_run("reef gen of the shipped modules alone" "${status}" 2 "${output}"
           "reef gen: no designs/tracks.toml under the root '.', so no designs to make modules from")
file(GLOB_RECURSE written ${WORK_DIR}/none/*)
if(written)
  message(FATAL_ERROR "reef gen without designs wrote ${written}")
endif()
run(${shipped_only} gen small 101)
expect_run("reef gen small 101 of the shipped modules alone" "${status}" 2 "${output}" "no designs/tracks.toml")
# The shipped modules are checked, listed and linted by the catalogue compiled into the tool.
run(${shipped_only} list small)
expect_run("reef list of the shipped modules alone" "${status}" 0 "${output}" "\n11115\n")
run(${shipped_only} check)
expect_run("reef check of the shipped modules alone" "${status}" 0 "${output}" "ok, no problems")

# One row more in the manifest and one in the school's design file: a new track, without building the tool. Its
# ID is the first after 11115 that the manifest does not hold (a tree may hold 11116 already).
file(READ ${tree}/designs/tracks.toml manifest)
set(new 11116)
while(manifest MATCHES "size = \"small\", id = ${new},")
  math(EXPR new "${new} + 1")
endwhile()
string(REGEX MATCH "\n  {size = \"small\", id = 11115,[^\n]*" row "${manifest}")
if(NOT row)
  message(FATAL_ERROR "no row of small 11115 in the manifest")
endif()
string(REPLACE "id = 11115," "id = ${new}," new_row "${row}")
string(REPLACE "}," ", added = true}," new_row "${new_row}")
string(REPLACE "${row}" "${row}${new_row}" manifest "${manifest}")
file(WRITE ${tree}/designs/tracks.toml "${manifest}")
file(READ ${tree}/designs/small/school.toml school)
string(REGEX MATCH "\n  {id = 11115,[^\n]*" member "${school}")
string(REPLACE "${member}" "${member}\n  {id = ${new}, x = 604, y = 930, about = 450, straight = 60, total = 452},"
       school "${school}")
file(WRITE ${tree}/designs/small/school.toml "${school}")

run(${tree} gen small ${new})
expect_run("reef gen small ${new}" "${status}" 0 "${output}" "wrote ${tracks}/small/${new}.cfg")
run(${tree} lint small ${new})
expect_run("reef lint small ${new}" "${status}" 0 "${output}" "1 track linted, 1 clean, 0 findings")
run(${tree} track small ${new})
expect_run("reef track small ${new}" "${status}" 0 "${output}" "small ${new}: ${tracks}/small/${new}, 452 records")
run(${tree} plot small ${new} 11101 --out ${WORK_DIR}/school.svg)
expect_run("reef plot small ${new} 11101" "${status}" 0 "${output}" "")
file(READ ${WORK_DIR}/school.svg svg)
expect_run("the plot of small ${new}" 0 0 "${svg}" "${new}")
run(${tree} list small)
expect_run("reef list small" "${status}" 0 "${output}" "\n${new}\n")
run(${tree} atlas --out ${WORK_DIR}/atlas.html)
expect_run("reef atlas" "${status}" 0 "${output}" "")
file(READ ${WORK_DIR}/atlas.html html)
expect_run("the atlas" 0 0 "${html}" "data-id=\"${new}\" aria-label=\"small ${new}, Crossings, the school, 452 records\"")
# The runtime's catalogue is compiled into the tool: until the libraries are built again, a game does not read it.
run(${tree} check)
expect_run("reef check with a new track" "${status}" 1 "${output}" "${new}.cfg: not in the small catalogue")

# A row naming a file no layout reads fails its own track, said at the row; the others are made. A manifest that is
# no TOML stops every command that reads it, said at its place.
string(REPLACE "${new_row}" "${new_row}\n  {size = \"small\", id = 99999, family = \"crossing\", part = \"the school\", design = \"designs/small/mine.toml\"},"
       faulty "${manifest}")
file(WRITE ${tree}/designs/tracks.toml "${faulty}")
run(${tree} gen small 11101 99999)
expect_run("reef gen of a row without a layout" "${status}" 1 "${output}"
           "small 99999: design: expected a file a family's layout reads (")
expect_run("reef gen of a row without a layout" "${status}" 1 "${output}" "generated 1 of 2 tracks")
file(WRITE ${tree}/designs/tracks.toml "${manifest}\n[[tracks]]\n")
foreach(command "gen" "list" "lint;small;11101")
  run(${tree} ${command})
  expect_run("reef ${command} with a manifest that is no TOML" "${status}" 1 "${output}" "designs/tracks.toml:")
endforeach()
