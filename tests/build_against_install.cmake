# Shared by the scripts that build a program the way a game would: against the installed package.
# build_against_install(PROJECT_DIR WHAT) installs BUILD_DIR into WORK_DIR/prefix, then configures and builds the
# project in PROJECT_DIR into WORK_DIR/build with the compiler CXX, the GENERATOR, LINK_FLAGS and, for a cross
# build, the TOOLCHAIN file. It sets `emulator` to the EMULATOR (joined by '|') that runs what was built.
function(build_against_install project_dir what)
  set(toolchain "")
  if(TOOLCHAIN)
    set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix OUTPUT_QUIET
                  RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "install failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project_dir} -B ${WORK_DIR}/build -G ${GENERATOR}
                          -DCMAKE_CXX_COMPILER=${CXX} ${toolchain} -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix
                          "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}" RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "configuring ${what} failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "building ${what} failed")
  endif()
  string(REPLACE "|" ";" runner "${EMULATOR}")
  set(emulator "${runner}" PARENT_SCOPE)
endfunction()
