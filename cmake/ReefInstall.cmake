# Installs the libraries and their headers as a CMake package: find_package(reefhunt) gives reef::modules,
# reef::tracks, reef::fish, reef::channel and reef::config (all of them); and as the pkg-config package reefhunt.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

add_library(reef_config INTERFACE)
add_library(reef::config ALIAS reef_config)
set_target_properties(reef_config PROPERTIES EXPORT_NAME config)
target_link_libraries(reef_config INTERFACE reef_modules reef_tracks reef_fish reef_channel)

# Two components, one Debian package each (cmake/ReefPackage.cmake): `dev`, what a game builds against, and `tool`.
install(TARGETS ${REEF_INSTALLED_TARGETS} reef_config EXPORT reefhuntTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
# The public headers are the folder include/ as it stands; nothing else of the sources is installed.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(EXPORT reefhuntTargets NAMESPACE reef:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/reefhunt COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/reefhuntConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/reefhuntConfig.cmake
                              INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/reefhunt)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/reefhuntConfigVersion.cmake COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/reefhuntConfig.cmake ${PROJECT_BINARY_DIR}/reefhuntConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/reefhunt COMPONENT dev)

# The same libraries for pkg-config, beside the CMake package: lib/pkgconfig/reefhunt.pc. Its prefix is relative to
# the file (one ".." per folder of the library folder, and one for pkgconfig itself).
string(REGEX REPLACE "[^/]+" ".." REEF_PC_TO_PREFIX "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
configure_file(${PROJECT_SOURCE_DIR}/cmake/reefhunt.pc.in ${PROJECT_BINARY_DIR}/reefhunt.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/reefhunt.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# The tool beside the libraries, with its man page and bash completion, when it is built.
if(REEF_BUILD_TOOLS)
  install(TARGETS reef RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
  install(FILES ${PROJECT_BINARY_DIR}/share/man/man1/reef.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
  install(FILES ${PROJECT_BINARY_DIR}/share/bash-completion/completions/reef
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT tool)
endif()
