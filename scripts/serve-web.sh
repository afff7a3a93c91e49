#!/usr/bin/env bash
# Builds the browser version (scripts/build-web.sh) and serves it on this
# machine only:
#   scripts/serve-web.sh [PORT]          (default 8080; 0 picks a free port)
# prints the address to open; Ctrl+C stops the server. WEB_DIR names the
# folder (default build-web); SKIP_BUILD=1 serves it as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
web_dir=${WEB_DIR:-build-web}
if [ "${SKIP_BUILD:-0}" != 1 ]; then
  scripts/build-web.sh "$web_dir"
fi
echo "serve-web: serving $web_dir; open the address below (Ctrl+C stops)"
exec node tests/web/server.js "$web_dir" "$port"
