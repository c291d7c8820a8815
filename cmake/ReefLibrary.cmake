include(GNUInstallDirs)

# reef_add_library(NAME SOURCES ... [DEPS ...]): a library of the installed package, reef::NAME. Its public headers
# stand under include/reef/ and are included as <reef/modules/value.hpp>, in this tree and installed alike; the
# headers only its sources use stand beside them and are included from the source root, "modules/utf8.hpp", which
# is on no consumer's path.
set(REEF_INSTALLED_TARGETS "" CACHE INTERNAL "")
function(reef_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(reef_${name} ${ARG_SOURCES})
  add_library(reef::${name} ALIAS reef_${name})
  set_target_properties(reef_${name} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME reef_${name})
  target_compile_features(reef_${name} PUBLIC cxx_std_20)
  target_include_directories(reef_${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
                                                 $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
                                         PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(reef_${name} PRIVATE $<BUILD_INTERFACE:reef_warnings>)
  # What a game runs converts no number silently: a narrowing or a change of sign is written out where it is meant.
  target_compile_options(reef_${name} PRIVATE -Wconversion -Wsign-conversion)
  if(ARG_DEPS)
    target_link_libraries(reef_${name} PUBLIC ${ARG_DEPS})
  endif()
  set(REEF_INSTALLED_TARGETS ${REEF_INSTALLED_TARGETS} reef_${name} CACHE INTERNAL "")
endfunction()
