# The README's library snippet as a user takes it: every block marked `<!-- readme-snippet: FILE -->` is written
# out as FILE, word for word, and built against the installed package both ways, with CMake and with pkg-config
# (build-with-pkg-config.sh, run by sh with `c++` standing for CXX); each program then swims a track that is there
# and is asked for two that are not, one missing from the data and one outside the catalogue. With PREFIX, the
# install standing there (an unpacked package) is used instead of installing BUILD_DIR.
#   cmake -DSOURCE_DIR= -DBUILD_DIR= -DWORK_DIR= -DCXX= -DGENERATOR= [-DTOOLCHAIN=] [-DEMULATOR=a|b]
#         [-DLINK_FLAGS=] [-DPREFIX=] -P run.cmake
cmake_minimum_required(VERSION 3.25)  # IN_LIST, and the policies of the project
include(${CMAKE_CURRENT_LIST_DIR}/../build_against_install.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../expect_run.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../marked_blocks.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
function(write_snippet name block)
  file(WRITE ${WORK_DIR}/src/${name} "${block}\n")
endfunction()
for_each_marked_block(${SOURCE_DIR}/README.md readme-snippet: write_snippet)
set(files "${marked_block_names}")
foreach(expected CMakeLists.txt swim.cpp build-with-pkg-config.sh)
  if(NOT expected IN_LIST files)
    message(FATAL_ERROR "README.md: expected the snippets CMakeLists.txt, swim.cpp and build-with-pkg-config.sh, "
                        "found: ${files}")
  endif()
endforeach()

build_against_install(${WORK_DIR}/src "the README's snippet")

# The same program built without CMake: the README's command line, with `c++` the compiler of this build.
file(GLOB_RECURSE pc_file ${prefix}/*/reefhunt.pc)
if(NOT pc_file)
  message(FATAL_ERROR "the install holds no reefhunt.pc")
endif()
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
file(WRITE ${WORK_DIR}/compiler/c++ "#!/bin/sh\nexec ${CXX} \"$@\" ${LINK_FLAGS}\n")
file(CHMOD ${WORK_DIR}/compiler/c++ PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK_DIR}/compiler:$ENV{PATH}"
                        "PKG_CONFIG_PATH=${pc_dir}" sh build-with-pkg-config.sh
                WORKING_DIRECTORY ${WORK_DIR}/src RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "building the README's snippet with pkg-config failed:\n${out}${err}")
endif()

function(swim program root id expected_status expected_text)
  execute_process(COMMAND ${emulator} ${program} ${root} ${id} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE status)
  expect_run("${program} ${root} ${id}" "${status}" ${expected_status} "${out}${err}" "${expected_text}")
  set(swum "${out}" PARENT_SCOPE)
endfunction()

foreach(program ${WORK_DIR}/build/swim ${WORK_DIR}/src/swim)
  # Big 10014: 315 records from (-379, 455) facing 90 to (1154, -265) facing 155, record 1 and the last included.
  swim(${program} ${SOURCE_DIR} 10014 0 "record 1: (-379, 455) facing 90\n")
  string(REGEX MATCHALL "record [0-9]+:" lines "${swum}")
  list(LENGTH lines count)
  if(NOT count EQUAL 315 OR NOT swum MATCHES "record 315: \\(1154, -265\\) facing 155\n$")
    message(FATAL_ERROR "${program} over big 10014 printed ${count} records, expected 315 ending at (1154, -265):\n"
                        "${swum}")
  endif()
  # Catalogued but missing from the data, and not in the catalogue at all: said, not dereferenced.
  swim(${program} ${SOURCE_DIR}/testdata/bad 10002 1 "no track: res/GameReefHuntRes/config/track/big/10002")
  swim(${program} ${SOURCE_DIR} 10006 1 "no track: not in the big catalogue")
endforeach()

# The tool is installed beside the libraries, with its man page and bash completion, and runs from there.
foreach(file bin/reef share/man/man1/reef.1 share/bash-completion/completions/reef)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install holds no ${file}")
  endif()
endforeach()
execute_process(COMMAND ${emulator} ${prefix}/bin/reef --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(rc OR NOT version MATCHES "^reef [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "the installed reef --version exited ${rc} and printed '${version}'")
endif()
