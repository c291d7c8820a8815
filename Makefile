# The two commands of the quick start. Everything else is plain CMake presets (see CMakePresets.json).
.PHONY: check test

# Builds the release tool and runs the main job, `reef check`, on the data shipped in this repository.
check:
	cmake --preset release
	cmake --build --preset release
	./build/release/bin/reef check

# Builds and runs the whole test suite with g++, with clang++, and with the address and undefined-behaviour sanitizers.
test:
	cmake --workflow --preset dev
	cmake --workflow --preset clang
	cmake --workflow --preset asan
