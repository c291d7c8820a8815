#!/usr/bin/env bash
# Feedback on long work: a progress line on a terminal, updated in place and erased at the end, and none in a
# pipe or a file; SIGINT ends `reef simulate` with the ticks run so far said; a run far too long is refused.
# The terminal is a pseudo-terminal of script(1). Usage: progress.sh REEF APP_ROOT WORK_DIR
set -euo pipefail
reef=$1
export REEF_ROOT=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
failed=0
fail() {
  echo "FAIL $1: $2" >&2
  failed=1
}

progress=$'\r''[a-z]+: [0-9,]+/[0-9,]+ [a-z]+ \([0-9]+%\), [0-9.,]+ [a-z]+/s'
erased=$'\r\e[K'
# A run long enough for the line to show, stopped by SIGINT after a second whatever the build's speed.
long_simulate="timeout --preserve-status -s INT 1 $reef simulate --fish 2000 --ticks 100000000 --yes"
mkdir gen-out

# name | stderr: tty (the terminal) or file | exit status | command line, its stdout to out.txt
cases=(
  "simulate on a terminal|tty|130|$long_simulate"
  "simulate into a file|file|130|$long_simulate"
  "gen on a terminal|tty|0|$reef gen big --out gen-out"
  "gen into a file|file|0|$reef gen big --out gen-out"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name stderr status command <<<"$entry"
  rm -f out.txt err.txt tty.txt
  if [[ $stderr == tty ]]; then
    script -qec "$command >out.txt; echo \"exit \$?\" >status.txt" /dev/null >tty.txt </dev/null
  else
    script -qec "$command >out.txt 2>err.txt; echo \"exit \$?\" >status.txt" /dev/null >tty.txt </dev/null
  fi
  [[ $(cat status.txt) == "exit $status" ]] || fail "$name" "$(cat status.txt), expected exit $status"
  grep -q $'[\r\e]' out.txt && fail "$name" "standard output holds a carriage return or an escape"
  if [[ $stderr == tty ]]; then
    grep -Eq "$progress" tty.txt || fail "$name" "no progress line on the terminal: $(cat -v tty.txt | head -c 300)"
    # Erased at the end: nothing of the meter after its last erase, but what the command said after it.
    tty_text=$(<tty.txt)
    [[ ${tty_text##*"$erased"} != *ticks/s* && ${tty_text##*"$erased"} != *tracks/s* ]] ||
      fail "$name" "the progress line is left standing"
  else
    grep -q $'[\r\e]' err.txt && fail "$name" "the progress line went into a file: $(cat -v err.txt | head -c 300)"
  fi
  if [[ $status == 130 ]]; then
    grep -Eq "^interrupted: after [0-9,]+ of 100,000,000 ticks" out.txt || fail "$name" "the report does not say it stopped: $(head -c 300 out.txt)"
    grep -q '^digest: ' out.txt || fail "$name" "no report of the ticks run"
  fi
done

# Refused up front, exit 2, naming the way to run it anyway; --yes is not needed for a run of reason.
"$reef" simulate --fish 1000000 --ticks 100000000 >out.txt 2>err.txt && status=0 || status=$?
[[ $status == 2 && $(<err.txt) == *"add --yes to run it anyway"* ]] ||
  fail "simulate beyond reason" "exit $status: $(<err.txt)"
"$reef" simulate --fish 10 --ticks 100 >out.txt 2>err.txt || fail "simulate of reason" "$(<err.txt)"

[[ $failed == 0 ]] && echo "progress: all cases held"
exit $failed
