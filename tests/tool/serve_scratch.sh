# Sourced by the tests of reef serve over HTTP (serve.sh, serve_edit.sh), after `set -euo pipefail` and with reef,
# source_dir and work set: skips (77) without curl, makes work/tree a scratch copy of the tree's modules and design
# files, goes into work, and gives fail() to note a failing case in `failed`.
if ! command -v curl >/dev/null; then
  echo "curl is not on PATH; 'apt-get install curl' to run this test"
  [[ -n ${CI:-} ]] && exit 1
  exit 77
fi
rm -rf "$work"
mkdir -p "$work/tree"
cp -r "$source_dir/res" "$source_dir/designs" "$work/tree/"
cd "$work"
failed=0
fail() {
  echo "FAIL $1" >&2
  failed=1
}
