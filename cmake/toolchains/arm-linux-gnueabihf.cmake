# 32-bit ARM (armeabi-v7a, still shipped for older phones): g++-arm-linux-gnueabihf, tests under qemu-arm.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(REEF_CROSS_TRIPLE arm-linux-gnueabihf)
set(REEF_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
