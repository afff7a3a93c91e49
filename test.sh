#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja
cmake --build "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" --timeout 600

# libFuzzer targets need clang; they build in a tree of their own and run a
# short fixed number of executions each.
if [ -f fuzz/CMakeLists.txt ]; then
  FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
  cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DRAINTREE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$FUZZ_DIR" --target fuzz_all
  ctest --test-dir "$FUZZ_DIR" --output-on-failure -L fuzz
fi
