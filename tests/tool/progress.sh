#!/usr/bin/env bash
# Feedback on long work: a progress line on a terminal, updated in place and erased at the end, and none in a
# pipe or a file; SIGINT ends `reef simulate` with the ticks run so far said; a run far too long is refused.
# The terminal is a pseudo-terminal of script(1). Usage: progress.sh REEF APP_ROOT WORK_DIR
set -euo pipefail
# Job control: a job started with & keeps SIGINT, where a script's background job would have it ignored.
set -m
# Started with SIGINT ignored (itself a background job of a script), nothing it starts can be interrupted.
sigint_ignored=no
[[ $(trap -p INT) == *"''"* ]] && sigint_ignored=yes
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
# A run far longer than the test, stopped by SIGINT once it is under way.
long_simulate="$reef simulate --fish 2000 --ticks 100000000 --yes"
mkdir gen-out

# Runs the case's command inside script(1), its stdout into out.txt and its stderr on the terminal or into
# err.txt; with `interrupt` set, sends it SIGINT once the terminal shows the progress line (or, with stderr in a
# file, two seconds after it started), however slow the machine is.
run() {
  local command=$1 stderr=$2 interrupt=$3 redirect="" i
  [[ $stderr == file ]] && redirect="2>err.txt"
  rm -f out.txt err.txt tty.txt status.txt pid.txt
  script -qec "sh -c 'echo \$\$ >pid.txt; exec $command >out.txt $redirect'; echo \"exit \$?\" >status.txt" \
    /dev/null >tty.txt </dev/null &
  local script_pid=$!
  if [[ $interrupt == yes ]]; then
    for ((i = 0; i < 600; i++)); do
      if [[ -s pid.txt ]]; then
        if [[ $stderr == file ]]; then
          sleep 2
          break
        fi
        grep -q 'ticks/s' tty.txt && break
      fi
      sleep 0.1
    done
    kill -INT "$(cat pid.txt)"
    # SIGINT must end it, at once; a run that goes on is killed and fails.
    for ((i = 0; i < 100 && $(jobs -pr | wc -l) > 0; i++)); do sleep 0.1; done
    if [[ $(jobs -pr | wc -l) -gt 0 ]]; then
      kill -KILL "$(cat pid.txt)"
      echo "exit: SIGINT did not stop it" >status.txt
    fi
  fi
  wait "$script_pid" || true
}

# name | stderr: tty (the terminal) or file | exit status | interrupt | command line
cases=(
  "simulate on a terminal|tty|130|yes|$long_simulate"
  "simulate into a file|file|130|yes|$long_simulate"
  "gen on a terminal|tty|0|no|$reef gen big --out gen-out"
  "gen into a file|file|0|no|$reef gen big --out gen-out"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name stderr status interrupt command <<<"$entry"
  if [[ $interrupt == yes && $sigint_ignored == yes ]]; then
    echo "skipped '$name': this test was started with SIGINT ignored"
    continue
  fi
  run "$command" "$stderr" "$interrupt"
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
