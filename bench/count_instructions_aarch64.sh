#!/usr/bin/env bash
# Counts the aarch64 (or x86-64) instructions that one whole process executes to load all shipped tracks, ours
# against simdjson's on-demand API over JSON copies of the same records, and prints both counts and their ratio.
#
#   bench/count_instructions_aarch64.sh [--x86-64] [ours] [simdjson] [none]
#
# With no mode it counts all three; `none` is start-up and the list of tracks alone, the floor under both. qemu runs
# one instruction per translation block without chaining (-singlestep, -one-insn-per-tb in newer releases) and logs
# each block it executes (-d exec); the `Trace` lines are counted as they stream past, never stored. The counts run
# side by side and take a few minutes. Needs g++-aarch64-linux-gnu, qemu-user and libgtest-dev:arm64 (for
# configuring); simdjson for arm64 is fetched with `apt-get download` and unpacked into the build folder, since its
# development package cannot be installed beside the amd64 one. --x86-64 counts the same for the host's processor
# instead, the release build under qemu-x86_64 with its AVX2 (both readers take their AVX2 paths).
set -euo pipefail
cd "$(dirname "$0")/.."

arch=aarch64
[[ ${1:-} == --x86-64 ]] && { arch=x86-64; shift; }
modes=("$@")
[[ ${#modes[@]} -gt 0 ]] || modes=(ours simdjson none)
for mode in "${modes[@]}"; do
  [[ $mode == ours || $mode == simdjson || $mode == none ]] ||
    { echo "usage: $0 [--x86-64] [ours] [simdjson] [none]" >&2; exit 2; }
done
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

if [[ $arch == x86-64 ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target reef_load_once >/dev/null
  program=build/release/bench/reef_load_once
  run=(qemu-x86_64 -cpu max)
else
  build=build/aarch64-count
  simdjson=$build/simdjson-arm64
  if [[ ! -d $simdjson/usr ]]; then
    rm -rf "$simdjson.tmp" && mkdir -p "$simdjson.tmp"
    (
      cd "$simdjson.tmp"
      apt-get download -q libsimdjson-dev:arm64 libsimdjson14:arm64 2>&1 >/dev/null |
        { grep -v '^W: Download is performed unsandboxed' >&2 || true; }
    )
    for deb in "$simdjson.tmp"/*.deb; do dpkg -x "$deb" "$simdjson.tmp"; done
    rm -f "$simdjson.tmp"/*.deb && mv "$simdjson.tmp" "$simdjson"
  fi
  cmake --preset aarch64-count >/dev/null
  cmake --build --preset aarch64-count >/dev/null
  program=$build/bench/reef_load_once
  run=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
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
    simdjson) label="simdjson on-demand ($(grep -o '[a-z0-9_]* kernel' "$work/simdjson.out"))" ;;
    none) label="start-up and list alone" ;;
  esac
  printf '  %-34s %14s\n' "$label" "$(grouped "${n[$mode]}")"
done
if [[ -n ${n[ours]:-} && -n ${n[simdjson]:-} ]]; then
  printf '  %-34s %14s\n' "ours / simdjson" "$(awk "BEGIN { printf \"%.3f\", ${n[ours]} / ${n[simdjson]} }")"
  if [[ -n ${n[none]:-} ]]; then
    printf '  %-34s %14s\n' "the same above the floor" \
      "$(awk "BEGIN { printf \"%.3f\", (${n[ours]} - ${n[none]}) / (${n[simdjson]} - ${n[none]}) }")"
  fi
fi
