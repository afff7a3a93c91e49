#!/usr/bin/env bash
# Installs what is missing, builds the game and its generated data, and
# starts the game in build/game/ (its working folder).
#
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) the game runs
# on a private X server instead: the demonstration plays for 20 seconds, a
# screenshot is saved as build/screenshot.png and the game is closed.
set -euo pipefail
cd "$(dirname "$0")"

# setup-deps.sh calls sudo itself when it has to install something and this
# is not root.
./scripts/setup-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja
# Only the game and its data; ./test.sh builds everything else.
cmake --build "$BUILD_DIR" --target raintree gamedata

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cd "$BUILD_DIR/game"
  exec ./raintree
fi

# --- headless: a private X server, the demonstration, a screenshot ---
BUILD_DIR=$(readlink -f "$BUILD_DIR")
export XG_OUT=$BUILD_DIR/headless-run XG_DATA=$BUILD_DIR/_800
mkdir -p "$XG_OUT"
# shellcheck source=SCRIPTDIR/scripts/xgame.sh
. scripts/xgame.sh
trap xg_finish EXIT

echo "run.sh: no display; starting the game on a private X server (Xvfb)"
xg_start_xvfb
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xg_start_game "$BUILD_DIR/game" ./raintree

# Through whatever opens by itself (the help page, the level map) to the
# main window, then the demonstration button (demo.jpg at 710, 361).
# shellcheck source=SCRIPTDIR/scripts/screens.sh
. scripts/screens.sh
if ! xg_wait_for 60 run-start is_loading_screen; then
  echo "run.sh: the game did not show its loading screen; see $XG_OUT/game.err" >&2
  exit 1
fi
if ! screens_to_main_window 60; then
  echo "run.sh: the main window did not come up; see $XG_OUT" >&2
  exit 1
fi
xg_click "$DEMO_BUTTON_X" "$DEMO_BUTTON_Y"
echo "run.sh: the demonstration plays for 20 seconds"
sleep 20
xg_shot screenshot
cp "$XG_OUT/screenshot.png" "$BUILD_DIR/screenshot.png"

# Close the game the player's way: Alt+F4 closes the topmost window.
quit_with_alt_f4 3 || xg_kill_game
echo "run.sh: screenshot saved as $BUILD_DIR/screenshot.png"
