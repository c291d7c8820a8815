#!/usr/bin/env bash
# The atlas in a real browser: writes the page with the reef tool and drives it in headless chromium through
# playwright-core. Usage: run_browser_test.sh REEF_TOOL WORK_DIR [TEST]: TEST is browser_test.mjs (the written
# page) unless it names another beside it (live_browser_test.mjs: the page reef serve serves). Exits 77 (skipped)
# when node, npm or chromium is missing, so that CTest reports a skip rather than a pass; under CI (CI set) a
# missing tool fails instead, since .ci/run installs them.
set -euo pipefail

reef=$1
work=$2
script=${3:-browser_test.mjs}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

missing() {
  echo "$1 is not on PATH; 'apt-get install $2' to run the atlas browser test"
  [[ -n ${CI:-} ]] && exit 1
  echo "skipped"
  exit 77
}
command -v node >/dev/null || missing node nodejs
command -v npm >/dev/null || missing npm npm
chromium=$(command -v chromium) || missing chromium chromium

# Dependencies go into the build folder: the source tree stays clean and parallel builds do not share them.
mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error)

export ATLAS_REEF=$reef ATLAS_WORK=$work ATLAS_ROOT=$root ATLAS_FIXTURE=$root/testdata/viz/root ATLAS_CHROMIUM=$chromium
exec node --test-reporter=spec "$here/$script"
