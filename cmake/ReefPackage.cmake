# Debian packages of an install (cpack -G DEB in the build folder): `reefhunt`, the tool with its man page and bash
# completion, and `libreefhunt-dev`, the headers, the static libraries, the CMake package and the pkg-config file.
# CI builds both from the release build of `make check`, unpacks them into a scratch root and uses them from there
# (tests/deb/run.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reefhunt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "reefhunt developers <reefhunt@example.invalid>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL dev)
if(REEF_BUILD_TOOLS)
  list(APPEND CPACK_COMPONENTS_ALL tool)
endif()

set(CPACK_DEBIAN_TOOL_PACKAGE_NAME reefhunt)
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION devel)
# The summary line of both is the project's description; these lines follow it.
set(CPACK_DEBIAN_TOOL_DESCRIPTION "The reef tool checks, lints, dumps and pictures the configuration modules of
the app (tracks, fish kinds, the channel's plugins), and generates the track
modules from their designs.")
# The C and C++ runtimes the program links, found by dpkg-shlibdeps; rsvg-convert draws PNG plots when asked for.
set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS librsvg2-bin)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libreefhunt-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "The libraries a game builds against: they read the app's configuration modules
(tracks and the stepping of fish along them, fish kinds and their hit shapes,
the channel's plugin configuration). C++20 headers and static libraries, for
find_package(reefhunt) or pkg-config reefhunt.")
# The static libraries hold code of the C++ library they were compiled against, which the game links in turn.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  string(REGEX MATCH "^[0-9]+" reef_gcc_major "${CMAKE_CXX_COMPILER_VERSION}")
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libstdc++-${reef_gcc_major}-dev")
else()
  set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libstdc++-dev")
endif()
set(CPACK_DEBIAN_DEV_PACKAGE_SUGGESTS "cmake, pkgconf")

include(CPack)
