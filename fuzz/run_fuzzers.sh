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
for target in reader module_path track_set fish_table point_info grammar loader_tree; do
  mkdir -p "$scratch/$target" "$artifacts/$target"
  cp -r fuzz/corpus/$target/. "$scratch/$target/"
  echo "== fuzzing $target for ${seconds}s with $workers worker(s)"
  if ! build/fuzz/fuzz/reef_fuzz_$target -max_total_time="$seconds" -dict=fuzz/notation.dict -max_len=4096 \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$target/" \
      "${fork[@]}" "$scratch/$target" 2>"$artifacts/$target.log"; then
    tail -50 "$artifacts/$target.log"
    echo "finding in $target: keep it as a named fixture under fuzz/findings/$target/" >&2
    for f in "$artifacts/$target"/*; do echo "$f (base64): $(base64 -w0 "$f")" >&2; done
    exit 1
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs|#[0-9]+.*DONE" "$artifacts/$target.log" | tail -2 || true
done
