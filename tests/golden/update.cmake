# The golden files' update mode, on a scratch copy of one of them: over an up-to-date copy it changes nothing (the
# committed files are what an update writes), over a stale one it writes the tool's output and nothing beside it,
# after which a plain comparison passes.
set(golden ${SOURCE_DIR}/testdata/bad/golden.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(copy ${WORK_DIR}/golden.expected)

function(run_golden update)
  if(update)
    set(env ${CMAKE_COMMAND} -E env REEF_UPDATE_GOLDEN=1)
  else()
    set(env ${CMAKE_COMMAND} -E env --unset=REEF_UPDATE_GOLDEN)
  endif()
  execute_process(COMMAND ${env} ${CMAKE_COMMAND} -DREEF=${REEF} "-DEMULATOR=${EMULATOR}" -DARGS=${ARGS}
                          -DEXPECTED=${copy} -DACTUAL=${WORK_DIR}/golden.actual -P ${golden}
                  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(status ${status} PARENT_SCOPE)
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

# Up to date: the update writes nothing.
file(COPY_FILE ${SOURCE_DIR}/testdata/bad/${COMMITTED} ${copy})
run_golden(ON)
if(NOT status EQUAL 0 OR output MATCHES "updated")
  message(FATAL_ERROR "an update over the committed ${COMMITTED} changed it (status ${status}):\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${copy} ${SOURCE_DIR}/testdata/bad/${COMMITTED}
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "an update over the committed ${COMMITTED} rewrote it")
endif()

# Stale: a plain run fails, the update writes the output, then a plain run passes; no file is left beside it.
file(WRITE ${copy} "a stale golden file\n")
run_golden(OFF)
if(status EQUAL 0)
  message(FATAL_ERROR "a stale golden file passed the comparison")
endif()
run_golden(ON)
if(NOT status EQUAL 0 OR NOT output MATCHES "updated")
  message(FATAL_ERROR "the update did not rewrite a stale golden file (status ${status}):\n${output}")
endif()
run_golden(OFF)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the comparison failed right after an update:\n${output}")
endif()
file(GLOB left ${WORK_DIR}/*)
list(SORT left)
if(NOT left STREQUAL "${WORK_DIR}/golden.actual;${copy}")
  message(FATAL_ERROR "the update left other files behind: ${left}")
endif()
