# 64-bit ARM (arm64-v8a, the phones' processor): g++-aarch64-linux-gnu, tests under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(REEF_CROSS_TRIPLE aarch64-linux-gnu)
set(REEF_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
