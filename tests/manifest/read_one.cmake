# Reads the manifest MANIFEST of the tree ROOT as the build does, writing into OUT.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/TrackManifest.cmake)
reef_track_manifest(MANIFEST ${MANIFEST} ROOT ${ROOT} OUT ${OUT})
message(STATUS "big: ${REEF_TRACKS_big}; small: ${REEF_TRACKS_small}; ${REEF_TRACK_COUNT} in all")
