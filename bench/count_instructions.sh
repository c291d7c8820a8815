#!/usr/bin/env bash
# Counts the instructions that one whole process executes to load all shipped tracks on a phone's processor, 64-bit
# ARM (the default) or 32-bit ARM, or on this machine's x86-64, ours against simdjson's on-demand API over JSON
# copies of the same records, and prints both counts and their ratio.
#
#   bench/count_instructions.sh [--aarch64 | --armhf | --x86-64] [ours] [ours-plain] [simdjson] [none]
#
# With no mode it counts ours, simdjson and none; `none` is start-up and the list of tracks alone, the floor under
# both, and `ours-plain` is ours with the portable kernels forced. qemu runs one instruction per translation block
# without chaining (-singlestep, -one-insn-per-tb in newer releases) and logs each block it executes (-d exec); the
# `Trace` lines are counted as they stream past, never stored. The counts run side by side and take a few minutes.
# The ARM counts need the cross compiler (g++-aarch64-linux-gnu or g++-arm-linux-gnueabihf), qemu-user and
# libgtest-dev for the architecture (for configuring); simdjson for it is fetched with `apt-get download` and
# unpacked into the build folder, since its development package cannot be installed beside the amd64 one. --x86-64
# counts the release build under qemu-x86_64 with its AVX2 (both readers take their AVX2 paths).
set -euo pipefail
cd "$(dirname "$0")/.."

arch=aarch64
case ${1:-} in
  --aarch64) shift ;;
  --armhf) arch=armhf; shift ;;
  --x86-64) arch=x86-64; shift ;;
esac
modes=("$@")
[[ ${#modes[@]} -gt 0 ]] || modes=(ours simdjson none)
for mode in "${modes[@]}"; do
  [[ $mode == ours || $mode == ours-plain || $mode == simdjson || $mode == none ]] ||
    { echo "usage: $0 [--aarch64 | --armhf | --x86-64] [ours] [ours-plain] [simdjson] [none]" >&2; exit 2; }
done
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

if [[ $arch == x86-64 ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target reef_load_once >/dev/null
  program=build/release/bench/reef_load_once
  run=(qemu-x86_64 -cpu max)
else
  case $arch in
    aarch64) debian=arm64 sysroot=/usr/aarch64-linux-gnu emulator=qemu-aarch64 ;;
    armhf) debian=armhf sysroot=/usr/arm-linux-gnueabihf emulator=qemu-arm ;;
  esac
  build=build/$arch-count
  simdjson=$build/simdjson-$debian
  if [[ ! -d $simdjson/usr ]]; then
    rm -rf "$simdjson.tmp" && mkdir -p "$simdjson.tmp"
    (
      cd "$simdjson.tmp"
      apt-get download -q "libsimdjson-dev:$debian" "libsimdjson14:$debian" 2>&1 >/dev/null |
        { grep -v '^W: Download is performed unsandboxed' >&2 || true; }
    )
    for deb in "$simdjson.tmp"/*.deb; do dpkg -x "$deb" "$simdjson.tmp"; done
    rm -f "$simdjson.tmp"/*.deb && mv "$simdjson.tmp" "$simdjson"
  fi
  cmake --preset "$arch-count" >/dev/null
  cmake --build --preset "$arch-count" >/dev/null
  program=$build/bench/reef_load_once
  run=("$emulator" -L "$sysroot")
fi
if "${run[0]}" -h | grep -- -one-insn-per-tb >/dev/null; then one_insn=-one-insn-per-tb; else one_insn=-singlestep; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tracks=$("${run[@]}" "$program" write-json "$work/json" | grep -o '[0-9][0-9]*')

# The log goes to its own pipe (fd 3), apart from the program's output, straight into grep.
count() {
  local args=("$1")
  [[ $1 == simdjson ]] && args+=("$work/json")
  "${run[@]}" "$one_insn" -d exec,nochain -D /dev/fd/3 "$program" "${args[@]}" 3>&1 >"$work/$1.out" | grep -c '^Trace'
}
pids=()
for mode in "${modes[@]}"; do count "$mode" >"$work/$mode" & pids+=($!); done
for pid in "${pids[@]}"; do wait "$pid" || { echo "$0: a counted run failed" >&2; exit 1; }; done

grouped() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }
declare -A n
echo "$arch, one whole process loading all $tracks tracks: instructions executed"
for mode in "${modes[@]}"; do
  n[$mode]=$(<"$work/$mode")
  case $mode in
    ours) label="ours" ;;
    ours-plain) label="ours, portable kernels" ;;
    simdjson) label="simdjson on-demand ($(grep -o '[a-z0-9_]* kernel' "$work/simdjson.out"))" ;;
    none) label="start-up and list alone" ;;
  esac
  printf '  %-34s %14s\n' "$label" "$(grouped "${n[$mode]}")"
done
if [[ -n ${n[ours]:-} && -n ${n[ours-plain]:-} ]]; then
  printf '  %-34s %14s\n' "portable kernels / chosen ones" "$(awk "BEGIN { printf \"%.3f\", ${n[ours-plain]} / ${n[ours]} }")"
fi
if [[ -n ${n[ours]:-} && -n ${n[simdjson]:-} ]]; then
  printf '  %-34s %14s\n' "ours / simdjson" "$(awk "BEGIN { printf \"%.3f\", ${n[ours]} / ${n[simdjson]} }")"
  if [[ -n ${n[none]:-} ]]; then
    printf '  %-34s %14s\n' "the same above the floor" \
      "$(awk "BEGIN { printf \"%.3f\", (${n[ours]} - ${n[none]}) / (${n[simdjson]} - ${n[none]}) }")"
  fi
fi
