#!/usr/bin/env bash
# The bash completion reef writes, asked as bash asks it: a table of command lines typed so far and the words
# offered for the last one. Usage: completion.sh REEF
set -uo pipefail
reef=$1
completion=$(mktemp)
trap 'rm -f "$completion"' EXIT
"$reef" --write-bash-completion "$completion" || exit 1
# shellcheck disable=SC1090
source "$completion"

offered() {  # the words offered for the command line "$@", the last word being typed
  COMP_WORDS=("$reef" "$@")
  COMP_CWORD=$(($#))
  COMPREPLY=()
  _reef
  echo " ${COMPREPLY[*]} "
}

failed=0
# typed so far (the last word being completed) | words that must be offered | words that must not be
cases=(
  "ch| check | chek "
  "lint | big small --root | 101 "
  "lint small | 101 102 --format | big small "
  "lint small 101 | 102 | big small "
  "track big | 10014 10110 | big small 10006 "
  "track big 10014 | --format | 30054 big "
  "play small 1| 101 1001 10006 | 10110 20000 "
  "list | big small | 101 "
  "list big | --root | big small 10014 "
  "check --format | json text | --root "
  "check --color | always never auto | json "
  "help | lint check | big "
  "simulate --fish | | --ticks "
  "--color | always never | check "
  "--color never | check lint | never "
  "--color never lint | big small --root | check "
  "--color never lint small | 101 | big "
)
for entry in "${cases[@]}"; do
  IFS='|' read -r typed wanted unwanted <<<"$entry"
  read -ra words <<<"$typed"
  [[ $typed == *' ' ]] && words+=("")
  got=$(offered "${words[@]}")
  for w in $wanted; do [[ $got == *" $w "* ]] || { echo "FAIL '$typed': '$w' not offered:$got" >&2; failed=1; }; done
  for w in $unwanted; do [[ $got != *" $w "* ]] || { echo "FAIL '$typed': '$w' offered:$got" >&2; failed=1; }; done
done
[[ $failed == 0 ]] && echo "completion: all cases held"
exit $failed
