# reef_add_library(NAME SOURCES ... [DEPS ...]): a library of the installed package, reef::NAME, built from sources
# beside their headers. Headers are found as "modules/value.hpp" from the source root and from include/reef when
# installed.
set(REEF_INSTALLED_TARGETS "" CACHE INTERNAL "")
function(reef_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(reef_${name} ${ARG_SOURCES})
  add_library(reef::${name} ALIAS reef_${name})
  set_target_properties(reef_${name} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME reef_${name})
  target_compile_features(reef_${name} PUBLIC cxx_std_20)
  target_include_directories(reef_${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                                 $<INSTALL_INTERFACE:include/reef>)
  target_link_libraries(reef_${name} PRIVATE $<BUILD_INTERFACE:reef_warnings>)
  if(ARG_DEPS)
    target_link_libraries(reef_${name} PUBLIC ${ARG_DEPS})
  endif()
  set(REEF_INSTALLED_TARGETS ${REEF_INSTALLED_TARGETS} reef_${name} CACHE INTERNAL "")
endfunction()
