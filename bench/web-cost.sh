#!/usr/bin/env bash
# What the browser build costs, measured in Debian's Chromium on 127.0.0.1
# (bench/web-cost.js: the download, start-up with and without the files
# cached, the main thread per pass during the demonstration, the whole
# browser's CPU in idle play), and beside it in the same run the desktop
# build's idle cost at the same page sizes (bench/idle-cost.sh).
#
#   bench/web-cost.sh [BUILD_DIR]      (default build; the native build)
#
# Builds build-web first (scripts/build-web.sh) unless SKIP_BUILD=1. Prints
# Markdown tables. Not part of the test run.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
root=$(readlink -f "$here/..")
build=$(readlink -f "${1:-$root/build}")
web_dir=${WEB_DIR:-$root/build-web}
seconds=${SECONDS_MEASURED:-30}

if [ "${SKIP_BUILD:-0}" != 1 ]; then
  NATIVE_BUILD_DIR=$build "$root/scripts/build-web.sh" "$web_dir" >&2
fi
(cd "$root/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --prefer-offline --loglevel=error)

echo "# bench/web-cost.sh, $(date -u +%Y-%m-%d), $(nproc) cores, $(chromium --version 2>/dev/null)"
node "$here/web-cost.js" "$web_dir" "$build/_800" --seconds "$seconds"

echo
echo "## 4b. The desktop build, idle play, same run (bench/idle-cost.sh)"
echo
echo '```'
"$here/idle-cost.sh" --seconds "$seconds" --desktop 800x600 --mode window "$build"
"$here/idle-cost.sh" --seconds "$seconds" --desktop 1920x1080 --mode fullscreen "$build"
echo '```'
