# Shared by the cross toolchains beside this file: Debian's cross compiler for REEF_CROSS_TRIPLE, libraries for the
# target from Debian multiarch (`dpkg --add-architecture`, `apt-get install libgtest-dev:<arch>`), header-only
# packages such as CLI11 from the host's /usr/include and /usr/share/cmake, and programs built for the target run
# under qemu-user with the cross compiler's own C and C++ runtime (-L).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${REEF_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${REEF_CROSS_TRIPLE})
# By its full path: tests that run the tool with a PATH of their own still find the emulator.
find_program(REEF_CROSS_QEMU_PROGRAM ${REEF_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${REEF_CROSS_QEMU_PROGRAM} -L /usr/${REEF_CROSS_TRIPLE})
