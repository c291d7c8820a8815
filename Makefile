# The two commands of the quick start. Each first runs the set-up step, which installs the Debian packages it needs
# (as root) or prints the apt-get line to run. Everything else is plain CMake presets (see CMakePresets.json).
.PHONY: check test

# Builds the library and the release tool alone (no tests, benchmarks or fuzz replays, so none of their packages
# are needed) in build/check, and runs the main job, `reef check`, on the data shipped in this repository.
check:
	tools/setup.sh check
	cmake --preset release -B build/check -DREEF_BUILD_TESTS=OFF -DREEF_BUILD_BENCHMARKS=OFF
	cmake --build build/check --target reef
	build/check/bin/reef check

# Builds and runs the whole test suite with g++, with clang++, and with the address and undefined-behaviour sanitizers.
test:
	tools/setup.sh test
	cmake --workflow --preset dev
	cmake --workflow --preset clang
	cmake --workflow --preset asan
