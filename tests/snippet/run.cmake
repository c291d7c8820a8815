# The README's library snippet as a user takes it: every block marked `<!-- readme-snippet: FILE -->` is written
# out as FILE, word for word, and built against the installed package; the program then swims a track that is
# there and is asked for two that are not, one missing from the data and one outside the catalogue.
#   cmake -DSOURCE_DIR= -DBUILD_DIR= -DWORK_DIR= -DCXX= -DGENERATOR= [-DTOOLCHAIN=] [-DEMULATOR=a|b]
#         [-DLINK_FLAGS=] -P run.cmake
cmake_minimum_required(VERSION 3.25)  # IN_LIST, and the policies of the project
include(${CMAKE_CURRENT_LIST_DIR}/../build_against_install.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../expect_run.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(READ ${SOURCE_DIR}/README.md readme)
set(marker "<!-- readme-snippet: ")
set(files "")
while(TRUE)
  string(FIND "${readme}" "${marker}" at)
  if(at EQUAL -1)
    break()
  endif()
  math(EXPR at "${at} + 21")  # the length of the marker
  string(SUBSTRING "${readme}" ${at} -1 readme)
  string(FIND "${readme}" " -->\n```" name_end)
  string(SUBSTRING "${readme}" 0 ${name_end} name)
  math(EXPR fence "${name_end} + 5")  # past " -->\n", at the opening fence
  string(SUBSTRING "${readme}" ${fence} -1 readme)
  string(FIND "${readme}" "\n" fence_end)  # the end of the opening fence line
  math(EXPR fence_end "${fence_end} + 1")
  string(SUBSTRING "${readme}" ${fence_end} -1 readme)
  string(FIND "${readme}" "\n```\n" block_end)
  if(block_end EQUAL -1)
    message(FATAL_ERROR "README.md: the block of ${name} is not closed")
  endif()
  string(SUBSTRING "${readme}" 0 ${block_end} block)
  file(WRITE ${WORK_DIR}/src/${name} "${block}\n")
  list(APPEND files ${name})
endwhile()
if(NOT "CMakeLists.txt" IN_LIST files OR NOT "swim.cpp" IN_LIST files)
  message(FATAL_ERROR "README.md: expected the snippets CMakeLists.txt and swim.cpp, found: ${files}")
endif()

build_against_install(${WORK_DIR}/src "the README's snippet")

function(swim root id expected_status expected_text)
  execute_process(COMMAND ${emulator} ${WORK_DIR}/build/swim ${root} ${id} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE status)
  expect_run("swim ${root} ${id}" "${status}" ${expected_status} "${out}${err}" "${expected_text}")
  set(swum "${out}" PARENT_SCOPE)
endfunction()

# Big 10014: 315 records from (-379, 455) facing 90 to (1154, -265) facing 155, record 1 and the last included.
swim(${SOURCE_DIR} 10014 0 "record 1: (-379, 455) facing 90\n")
string(REGEX MATCHALL "record [0-9]+:" lines "${swum}")
list(LENGTH lines count)
if(NOT count EQUAL 315 OR NOT swum MATCHES "record 315: \\(1154, -265\\) facing 155\n$")
  message(FATAL_ERROR "swim over big 10014 printed ${count} records, expected 315 ending at (1154, -265):\n${swum}")
endif()
# Catalogued but missing from the data, and not in the catalogue at all: said, not dereferenced.
swim(${SOURCE_DIR}/testdata/bad 10002 1 "no track: res/GameReefHuntRes/config/track/big/10002")
swim(${SOURCE_DIR} 10006 1 "no track: not in the big catalogue")

# The tool is installed beside the libraries, with its man page and bash completion, and runs from there.
foreach(file bin/reef share/man/man1/reef.1 share/bash-completion/completions/reef)
  if(NOT EXISTS ${WORK_DIR}/prefix/${file})
    message(FATAL_ERROR "the install holds no ${file}")
  endif()
endforeach()
execute_process(COMMAND ${emulator} ${WORK_DIR}/prefix/bin/reef --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(rc OR NOT version MATCHES "^reef [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "the installed reef --version exited ${rc} and printed '${version}'")
endif()
