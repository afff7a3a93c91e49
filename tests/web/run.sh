#!/usr/bin/env bash
# The browser build and its test in Debian's Chromium, as ./test.sh runs them:
#   tests/web/run.sh build [--build-only | --test-only]
# builds scripts/build-web.sh's folder (build-web, from the native build's
# data in BUILD_DIR), installs the pinned playwright-core (npm ci) and plays
# the game's steps at two page sizes (tests/web/web-test.js), with a
# screenshot of each step under BUILD_DIR/web-test/. --build-only and
# --test-only split the two halves, so that the build can run beside other
# work and the test alone.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
root=$(readlink -f "$here/../..")
build=$(readlink -f "${1:-$root/build}")
mode=${2:-all}
web_dir=${WEB_DIR:-$root/build-web}

if [ "$mode" != --test-only ]; then
  NATIVE_BUILD_DIR=$build "$root/scripts/build-web.sh" "$web_dir"
fi
if [ "$mode" != --build-only ]; then
  # The test library only: it never downloads a browser of its own; the
  # test runs Debian's chromium.
  (cd "$here" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --prefer-offline --loglevel=error)
  node "$here/web-test.js" "$web_dir" "$build/_800" "$build/web-test"
fi
