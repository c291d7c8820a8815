#!/usr/bin/env bash
# The two Debian packages as a user meets them: makes them from a built release folder (cpack -G DEB), holds their
# dependencies and contents to what they promise, unpacks both into a scratch root, runs the unpacked `reef check`
# on the shipped data and builds the README's snippet, both ways, against the unpacked libreefhunt-dev.
#   tests/deb/run.sh BUILD_DIR      (the build of `make check`: release, the tool, no tests)
set -euo pipefail
build=$(cd "${1:?usage: tests/deb/run.sh BUILD_DIR}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "tests/deb/run.sh: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work/debs" >"$work/cpack.txt" 2>&1) || fail "cpack failed: $(cat "$work/cpack.txt")"
tool=$(echo "$work"/debs/reefhunt_*.deb)
dev=$(echo "$work"/debs/libreefhunt-dev_*.deb)
[[ -f $tool && -f $dev ]] || fail "cpack made no reefhunt and libreefhunt-dev packages: $(ls "$work/debs")"

# What each package depends on, and what it holds: the tool and its pages in one, all a game builds with in the other.
depends=$(dpkg-deb -f "$tool" Depends)
for runtime in libc6 libstdc++6; do
  [[ $depends == *"$runtime"* ]] || fail "reefhunt does not depend on $runtime: '$depends'"
done
[[ $(dpkg-deb -f "$dev" Depends) == libstdc++*-dev* ]] || fail "libreefhunt-dev depends on '$(dpkg-deb -f "$dev" Depends)'"
contents() { dpkg-deb -c "$1" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||'; }
tool_files=$(contents "$tool")
dev_files=$(contents "$dev")
for file in usr/bin/reef usr/share/man/man1/reef.1 usr/share/bash-completion/completions/reef; do
  grep -qx "$file" <<<"$tool_files" || fail "reefhunt holds no $file"
done
grep -q '^usr/include/\|\.a$' <<<"$tool_files" && fail "reefhunt holds development files"
for pattern in 'usr/include/reef/tracks/track_library\.hpp' 'usr/lib/.*libreef_modules\.a' \
  'usr/lib/.*cmake/reefhunt/reefhuntConfig\.cmake' 'usr/lib/.*pkgconfig/reefhunt\.pc'; do
  grep -qx "$pattern" <<<"$dev_files" || fail "libreefhunt-dev holds nothing matching $pattern"
done
grep -q '^usr/bin/' <<<"$dev_files" && fail "libreefhunt-dev holds programs"

dpkg-deb -x "$tool" "$work/root"
dpkg-deb -x "$dev" "$work/root"
"$work/root/usr/bin/reef" check --root "$source_dir" >"$work/check.txt" ||
  fail "the unpacked reef check failed on the shipped data: $(cat "$work/check.txt")"
cmake -DSOURCE_DIR="$source_dir" -DWORK_DIR="$work/snippet" -DCXX="$(command -v g++)" -DGENERATOR=Ninja \
  -DPREFIX="$work/root/usr" -P "$source_dir/tests/snippet/run.cmake" >/dev/null ||
  fail "the README's snippet did not build or run against the unpacked libreefhunt-dev"
echo "reefhunt and libreefhunt-dev: made, unpacked, reef check and the README's snippet run from them"
