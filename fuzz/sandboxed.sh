#!/usr/bin/env bash
# Runs a command that changes the file system from fuzzed input where it can hurt nothing: in a private mount
# namespace, with a private tmpfs as its TMPDIR and every other file system read-only, but for the folders named in
# REEF_WRITABLE (separated by ':'). Where the machine allows no mount namespace (no root, no user namespaces), the
# command runs as it is, under the target's own guards, and a line on stderr says so.
#   REEF_WRITABLE=dir1:dir2 fuzz/sandboxed.sh COMMAND [ARGS...]
set -euo pipefail

if [ "$(id -u)" -eq 0 ]; then
  unshare=(unshare --mount --propagation private)
else
  unshare=(unshare --user --map-root-user --mount --propagation private)
fi
if ! command -v unshare >/dev/null 2>&1 || ! "${unshare[@]}" true 2>/dev/null; then
  echo "fuzz/sandboxed.sh: no private mount namespace here; running $1 under its own guards" >&2
  exec "$@"
fi

# The private tmpfs goes on a folder made beforehand: everything else is read-only by the time it is mounted.
private=$(mktemp -d)
trap 'rmdir "$private" 2>/dev/null || true' EXIT
REEF_PRIVATE=$private "${unshare[@]}" bash -c '
  set -euo pipefail
  mounts=$(awk "{ print \$5 }" /proc/self/mountinfo | sort -u)
  IFS=: read -r -a writable <<< "${REEF_WRITABLE:-}"
  for folder in "${writable[@]}"; do
    [ -n "$folder" ] && mount --bind "$folder" "$folder"
  done
  for point in $mounts; do
    case $point in /proc | /proc/* | /sys | /sys/* | /dev | /dev/*) continue ;; esac
    mount -o remount,bind,ro "$point" 2>/dev/null || true
  done
  mount -t tmpfs -o size=1g,mode=0700 reef_fuzz "$REEF_PRIVATE"
  export TMPDIR=$REEF_PRIVATE
  exec "$@"
' sandboxed "$@"
