#!/bin/sh
# The set-up step of the quick start: makes sure the Debian packages that `make check` or `make test` needs are
# installed. Run as root it installs what is missing with apt-get; run as anyone else it prints the one apt-get
# line to run and stops. It changes nothing when everything is there, so it can run before every build.
#
#   tools/setup.sh check   # the library and the reef tool
#   tools/setup.sh test    # the test suite too: g++ and clang++, GoogleTest and GoogleMock, doxygen, pkgconf
#   tools/setup.sh arm     # the cross builds for 64-bit and 32-bit ARM and their tests under qemu-user
#   tools/setup.sh all     # everything CI runs: test and arm, benchmarks, the fuzzers, the browser test of the
#                          # atlas and the PNG plots (rsvg-convert)
set -eu

check_packages="cmake ninja-build g++ make libcli11-dev nlohmann-json3-dev libtomlplusplus-dev libcpp-httplib-dev pkgconf"
test_packages="$check_packages clang libgtest-dev libgmock-dev lua5.4 luajit doxygen curl"
# Packages for another processor (name:arch) come from Debian multiarch; their architecture is added first.
arm_packages="g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user libgtest-dev:arm64 libgmock-dev:arm64
  libgtest-dev:armhf libgmock-dev:armhf"
all_packages="$test_packages $arm_packages git libbenchmark-dev libsimdjson-dev valgrind libclang-rt-14-dev chromium nodejs
  librsvg2-bin"

case "${1:-}" in
  check) wanted=$check_packages ;;
  test) wanted=$test_packages ;;
  arm) wanted=$arm_packages ;;
  all) wanted=$all_packages ;;
  *)
    echo "usage: tools/setup.sh check|test|arm|all" >&2
    exit 2
    ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "tools/setup.sh: not a Debian system; make sure these (or their equivalents) are installed: $wanted" >&2
  exit 0
fi

missing=""
for package in $wanted; do
  # One line per installed architecture of the package; any one of them will do.
  if ! dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed; then
    missing="$missing $package"
  fi
done
# nodejs from another source than Debian's brings npm along; Debian's nodejs needs the npm package beside it.
if [ "$1" = all ] && ! command -v npm >/dev/null 2>&1; then missing="$missing npm"; fi

[ -z "$missing" ] && exit 0

# The foreign architectures the missing packages need and dpkg does not know yet.
architectures=""
for package in $missing; do
  case $package in
    *:*) architecture=${package#*:} ;;
    *) continue ;;
  esac
  if ! dpkg --print-foreign-architectures | grep -qx "$architecture" &&
    ! echo "$architectures" | grep -qw "$architecture"; then
    architectures="$architectures $architecture"
  fi
done

if [ "$(id -u)" -ne 0 ]; then
  echo "tools/setup.sh: missing Debian packages. Install them with:" >&2
  for architecture in $architectures; do echo "  sudo dpkg --add-architecture $architecture" >&2; done
  [ -n "$architectures" ] && echo "  sudo apt-get update" >&2
  echo "  sudo apt-get install --no-install-recommends$missing" >&2
  exit 1
fi

echo "tools/setup.sh: installing$missing" >&2
export DEBIAN_FRONTEND=noninteractive
for architecture in $architectures; do dpkg --add-architecture "$architecture"; done
# Another install may hold the package lock for a while on a shared machine: wait for it rather than fail.
apt-get -o DPkg::Lock::Timeout=600 update -qq
# shellcheck disable=SC2086  # the list is meant to split into words
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $missing >/dev/null
