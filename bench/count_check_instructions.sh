#!/usr/bin/env bash
# Counts the instructions of the main job, `reef check` over the shipped tree, against lua5.4 loading the same
# modules (each loadfile'd and run, as a game runtime would), both whole processes under callgrind, and prints both
# counts and their ratio. Needs valgrind and lua5.4; builds the release preset's reef.
#
#   bench/count_check_instructions.sh
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release --target reef >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

find res distribution -name '*.cfg' | sort >"$work/modules"
cat >"$work/load.lua" <<'LUA'
for path in io.lines(arg[1]) do
  local chunk = assert(loadfile(path))
  chunk()
end
LUA

# The instructions a whole process executes, as callgrind counts them.
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p'
}
check=$(count build/release/bin/reef check)
lua=$(count lua5.4 "$work/load.lua" "$work/modules")

grouped() { sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$1"; }
echo "x86-64, whole processes over the $(wc -l <"$work/modules") modules of the shipped tree: instructions executed"
printf '  %-34s %14s\n' "reef check" "$(grouped "$check")" "lua5.4 loading them" "$(grouped "$lua")"
printf '  %-34s %14s\n' "reef check / lua5.4" "$(awk "BEGIN { printf \"%.4f\", $check / $lua }")"
