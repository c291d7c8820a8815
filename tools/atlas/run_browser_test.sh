#!/usr/bin/env bash
# The atlas in a real browser: writes the page with the reef tool and drives it in headless chromium through
# playwright-core. Usage: run_browser_test.sh REEF_TOOL WORK_DIR. Exits 77 (skipped) when node, npm or chromium
# is missing, so that CTest reports a skip rather than a pass.
set -euo pipefail

reef=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

for tool in node npm; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: '$tool' is not on PATH; install Debian's nodejs and npm to run the atlas browser test"
    exit 77
  fi
done
chromium=$(command -v chromium || true)
if [[ -z "$chromium" ]]; then
  echo "skipped: 'chromium' is not on PATH; 'apt-get install chromium' to run the atlas browser test"
  exit 77
fi

# Dependencies go into the build folder: the source tree stays clean and parallel builds do not share them.
mkdir -p "$work"
cp "$here/package.json" "$here/package-lock.json" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error)

export ATLAS_REEF=$reef ATLAS_WORK=$work ATLAS_ROOT=$root ATLAS_FIXTURE=$root/testdata/viz/root ATLAS_CHROMIUM=$chromium
exec node --test-reporter=spec "$here/browser_test.mjs"
