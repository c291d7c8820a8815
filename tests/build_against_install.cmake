# Shared by the scripts that build a program the way a game would: against the installed package.
# build_against_install(PROJECT_DIR WHAT) installs BUILD_DIR into WORK_DIR/prefix (or, given PREFIX, takes the
# install that stands there, such as an unpacked package), then configures and builds the project in PROJECT_DIR
# into WORK_DIR/build with the compiler CXX, the GENERATOR, LINK_FLAGS and, for a cross build, the TOOLCHAIN file.
# It sets `prefix` to the install used and `emulator` to the EMULATOR (joined by '|') that runs what was built.
function(build_against_install project_dir what)
  set(toolchain "")
  if(TOOLCHAIN)
    set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
  endif()
  if(PREFIX)
    set(install ${PREFIX})
  else()
    set(install ${WORK_DIR}/prefix)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${install} OUTPUT_QUIET
                    RESULT_VARIABLE rc)
    if(rc)
      message(FATAL_ERROR "install failed")
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${project_dir} -B ${WORK_DIR}/build -G ${GENERATOR}
                          -DCMAKE_CXX_COMPILER=${CXX} ${toolchain} -DCMAKE_PREFIX_PATH=${install}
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
  set(prefix "${install}" PARENT_SCOPE)
endfunction()
