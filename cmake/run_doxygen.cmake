# Runs doxygen on DOXYFILE and fails, printing them, on any warning it wrote to WARNINGS.
#   cmake -DDOXYGEN= -DDOXYFILE= -DWARNINGS= -P run_doxygen.cmake
file(REMOVE ${WARNINGS})
execute_process(COMMAND ${DOXYGEN} ${DOXYFILE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(warnings "")
if(EXISTS ${WARNINGS})
  file(READ ${WARNINGS} warnings)
endif()
if(rc OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "doxygen exited ${rc}; the API reference has warnings:\n${warnings}${out}${err}")
endif()
