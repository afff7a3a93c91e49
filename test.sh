#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DRAINTREE_WERROR=ON
cmake --build "$BUILD_DIR"

# The browser build compiles beside the tests, at a lower priority; its
# test in Chromium runs after them, alone (tests/web/run.sh).
WEB_LOG=$BUILD_DIR/web-build.log
nice -n 10 tests/web/run.sh "$BUILD_DIR" --build-only >"$WEB_LOG" 2>&1 &
web_build=$!
# Whatever fails below, the script does not leave the build running.
trap 'wait "$web_build" 2>/dev/null || true' EXIT

ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600

# Formatting (.clang-format) over src/, tests/, tools/, bench/ and fuzz/,
# clang-tidy (.clang-tidy) over src/, and every shell script through the
# shell linter: any difference or finding fails the run.
./scripts/lint.sh "$BUILD_DIR"

# The game in a web browser: the build started above, then the steps
# in Debian's Chromium at 800x600 and 1920x1080 (screenshots in
# $BUILD_DIR/web-test).
if ! wait "$web_build"; then
  tail -n 40 "$WEB_LOG" >&2
  echo "test.sh: the browser build failed; see $WEB_LOG" >&2
  exit 1
fi
tests/web/run.sh "$BUILD_DIR" --test-only

# The GoogleTest programs once more, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc) in a tree of their own. Any finding ends
# its program and fails the run. They read the data the main build generated.
SAN_DIR=${SAN_DIR:-build-sanitize}
cmake -S . -B "$SAN_DIR" -G Ninja -DRAINTREE_SANITIZE=ON -DRAINTREE_WERROR=ON
cmake --build "$SAN_DIR" --target unit_tests
data_dir=$(cd "$BUILD_DIR" && pwd)
ln -sfn "$data_dir/_800" "$SAN_DIR/_800"
ln -sf "$data_dir/game/data.dat" "$SAN_DIR/game/data.dat"
ln -sf "$data_dir/_800.fitlog" "$SAN_DIR/_800.fitlog"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tools/testkit/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$SAN_DIR" -L unit --output-on-failure -j "$(nproc)" --timeout 1200

# libFuzzer targets need clang; they build in a tree of their own and run a
# short fixed number of executions each.
if [ -f fuzz/CMakeLists.txt ]; then
  FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
  cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DRAINTREE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$FUZZ_DIR" --target fuzz_all
  ctest --test-dir "$FUZZ_DIR" --output-on-failure -L fuzz
fi

# The Debian package: dpkg-buildpackage from a clean copy of the tree (lintian
# must report no error), then unpacked into a scratch folder, its
# dependencies checked against the libraries the game links, and the
# unpacked launcher started on a private X server.
DEB_DIR=${DEB_DIR:-build-deb}
./scripts/build-deb.sh "$DEB_DIR"
deb=$DEB_DIR/raintree-arcus_$(dpkg-parsechangelog -S Version)_$(dpkg-architecture -qDEB_HOST_ARCH).deb
tests/packaging/deb-test.sh "$deb" "$BUILD_DIR/_800"
