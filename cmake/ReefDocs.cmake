# The API reference of the public headers: `cmake --build --preset dev --target docs` writes it to docs/html in the
# build folder. Doxygen's warnings (an undocumented public name among them) are errors, and the test api_reference
# builds it with the test suite, so that CI holds every public name documented.
if(REEF_BUILD_TESTS)
  find_package(Doxygen REQUIRED)  # tools/setup.sh test installs it
else()
  find_package(Doxygen QUIET)
endif()
set(REEF_DOCS_INPUT ${PROJECT_SOURCE_DIR}/include/reef)
set(REEF_DOCS_STRIP ${PROJECT_SOURCE_DIR}/include)
set(REEF_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile ${REEF_DOCS_OUTPUT}/Doxyfile @ONLY)
set(reef_docs_command ${CMAKE_COMMAND} -DDOXYGEN=${DOXYGEN_EXECUTABLE} -DDOXYFILE=${REEF_DOCS_OUTPUT}/Doxyfile
                      -DWARNINGS=${REEF_DOCS_OUTPUT}/warnings.txt -P ${PROJECT_SOURCE_DIR}/cmake/run_doxygen.cmake)
if(DOXYGEN_FOUND)
  add_custom_target(docs COMMAND ${reef_docs_command} COMMENT "API reference in ${REEF_DOCS_OUTPUT}/html" VERBATIM)
else()
  add_custom_target(docs COMMAND ${CMAKE_COMMAND} -E echo "the API reference needs doxygen (apt-get install doxygen)"
                    COMMAND ${CMAKE_COMMAND} -E false VERBATIM)
endif()
if(REEF_BUILD_TESTS AND DOXYGEN_FOUND)
  add_test(NAME api_reference COMMAND ${reef_docs_command})
endif()
