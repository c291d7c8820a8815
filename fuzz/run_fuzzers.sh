#!/usr/bin/env bash
# Runs every libFuzzer target of the `fuzz` preset for a bounded time on a scratch copy of its seed corpus and
# fails on the first finding. Usage: fuzz/run_fuzzers.sh [SECONDS_EACH] [WORKERS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-1}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
artifacts=build/fuzz/artifacts  # kept: a finding must survive the run to become a fixture
rm -rf "$artifacts"
fork=()
if [ "$workers" -gt 1 ]; then fork=(-fork="$workers"); fi  # one worker fuzzes in-process, with exact statistics
targets=(reader module_path track_set fish_table point_info grammar loader_tree request_guard)
# Targets that change the file system run in a private mount namespace with a private tmpfs and everything else
# read-only but their corpus and artifacts (fuzz/sandboxed.sh), where the machine allows one.
tree_targets=" loader_tree "

# One target's run; its log and any finding stay under $artifacts.
fuzz_one() {
  local target=$1
  mkdir -p "$scratch/$target" "$artifacts/$target"
  cp -r fuzz/corpus/$target/. "$scratch/$target/"
  local run=()
  if [[ $tree_targets == *" $target "* ]]; then
    run=(env REEF_WRITABLE="$scratch/$target:$PWD/$artifacts/$target" fuzz/sandboxed.sh)
  fi
  local dict=fuzz/notation.dict
  if [[ $target == request_guard ]]; then dict=fuzz/request.dict; fi  # HTTP's words, not the notation's
  "${run[@]}" build/fuzz/fuzz/reef_fuzz_$target -max_total_time="$seconds" -dict="$dict" -max_len=4096 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$target/" \
    "${fork[@]}" "$scratch/$target" 2>"$artifacts/$target.log"
}

# The targets run side by side where the machine has a core for each, one after another where it has not.
cores=$(nproc)
together=$(( cores / workers > 0 ? cores / workers : 1 ))
echo "== fuzzing ${#targets[@]} targets for ${seconds}s each with $workers worker(s), $together at a time"
failed=()
for ((first = 0; first < ${#targets[@]}; first += together)); do
  pids=()
  batch=("${targets[@]:first:together}")
  for target in "${batch[@]}"; do
    fuzz_one "$target" &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    if ! wait "${pids[$i]}"; then failed+=("${batch[$i]}"); fi
  done
done
for target in "${targets[@]}"; do
  echo "== $target: $(grep -E "stat::number_of_executed_units" "$artifacts/$target.log" | tail -1 || true)"
done
for target in "${failed[@]}"; do
  tail -50 "$artifacts/$target.log"
  echo "finding in $target: keep it as a named fixture under fuzz/findings/$target/" >&2
  for f in "$artifacts/$target"/*; do echo "$f (base64): $(base64 -w0 "$f")" >&2; done
done
[ ${#failed[@]} -eq 0 ]
