# 32-bit ARM (armeabi-v7a, still shipped for older phones): g++-arm-linux-gnueabihf, tests under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(REEF_CROSS_TRIPLE arm-linux-gnueabihf)
set(REEF_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
# GCC notes that 9.1 changed how some arguments pass on 32-bit ARM; that matters only when mixing objects of
# compilers older than 9, which nothing here does, so the notes are noise in every build log.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")
