#!/usr/bin/env bash
# Soak run of the whole game: the real main window and game in the
# demonstration for 60 simulated minutes, the demonstration asked for again
# every 5 minutes through the main window's demonstration button path (the
# game runs to a stable state, is saved and starts over).
#
# Two runs of the same soak test (tests/soak):
#   1. the plain build (build/): resident memory after each 5 minutes and at
#      its peak, and the main window's clip counts -- the memory figures;
#   2. a build with AddressSanitizer and UndefinedBehaviorSanitizer in a tree
#      of its own (build-soak/): any sanitizer finding. Its memory figures
#      include the sanitizers' own shadow memory and are shown for reference.
# Both read the generated data of the plain build (build/game, build/_800).
#
# Usage: scripts/soak.sh [simulated minutes, default 60] [period minutes, default 5]
# Environment: BUILD_DIR (default build), SOAK_DIR (default build-soak), JOBS (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

MINUTES=${1:-60}
PERIOD=${2:-5}
BUILD_DIR=${BUILD_DIR:-build}
SOAK_DIR=${SOAK_DIR:-build-soak}
JOBS=${JOBS:-2}
LOG_DIR=$(mktemp -d /tmp/raintree-soak-XXXXXX)

echo "== plain build ($BUILD_DIR): the game, its data and the soak test"
cmake -S . -B "$BUILD_DIR" -G Ninja > /dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" > "$LOG_DIR/build.log"

echo "== sanitizer build ($SOAK_DIR): the soak test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B "$SOAK_DIR" -G Ninja -DRAINTREE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$SOAK_DIR" -j "$JOBS" --target test_soak > "$LOG_DIR/build-soak.log"

run_soak() {  # binary log
  env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    RAINTREE_SOAK_RUN_DIR="$PWD/$BUILD_DIR/game" \
    RAINTREE_SOAK_MINUTES="$MINUTES" RAINTREE_SOAK_PERIOD_MINUTES="$PERIOD" \
    ASAN_OPTIONS=detect_leaks=1:halt_on_error=0:print_summary=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=0 \
    "$1" --gtest_filter='SoakTest.*' > "$2" 2>&1
}

status=0
echo "== soak, plain build: $MINUTES simulated minutes, a new demonstration every $PERIOD"
run_soak "$BUILD_DIR/tests/test_soak" "$LOG_DIR/plain.log" || status=1
grep '^SOAK' "$LOG_DIR/plain.log" || true
grep -E '^\[  (PASSED|FAILED)|Failure' "$LOG_DIR/plain.log" || true

echo "== soak, sanitizer build"
run_soak "$SOAK_DIR/tests/test_soak" "$LOG_DIR/sanitized.log" || status=1
grep '^SOAK' "$LOG_DIR/sanitized.log" | sed 's/^SOAK/SOAK (sanitizers)/' || true
grep -E '^\[  (PASSED|FAILED)|Failure' "$LOG_DIR/sanitized.log" || true
findings=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$LOG_DIR/sanitized.log" || true)
echo "sanitizer findings: $findings"
if [ "$findings" != "0" ]; then
  grep -E -A12 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$LOG_DIR/sanitized.log" | head -80
  status=1
fi
echo "logs: $LOG_DIR"
exit $status
