#!/usr/bin/env bash
# Screenshots of the screens whose pictures the art tool draws with words, as
# a player sees them, for looking at the art by eye: the help page, the level
# map (and the tip of a station clicked on it), the main window, the options
# window and the new-game question, in English, German and Russian, at
# 800 x 600 and on a 1920 x 1080 desktop (full screen, the picture scaled up).
#
#   scripts/art-shots.sh [BUILD_DIR [OUT_DIR]]
#
# Writes OUT_DIR (default BUILD_DIR/art-shots)/<size>-<language>-<screen>.png.
# The waits are generous fixed pauses: the script shows, it does not check.
set -u
here=$(dirname "$(readlink -f "$0")")
build=$(readlink -f "${1:-$here/../build}")
out=$(readlink -f "${2:-$build/art-shots}")
mkdir -p "$out"
export XG_DATA=$build/_800
# shellcheck source=SCRIPTDIR/xgame.sh
. "$here/xgame.sh"
# shellcheck source=SCRIPTDIR/screens.sh
. "$here/screens.sh"

# click_game X Y: a click on the game's pixel (X, Y), wherever the picture lies.
click_game() {
  local point
  point=$(xg_to_desktop "$1" "$2") || return 1
  # shellcheck disable=SC2086  # "X Y" splits into the two arguments
  xg_click $point
}

shoot_one() {
  local size=$1 language=$2 name="$1-$2"
  export XG_OUT=$out/.work-$name
  export XG_SCREEN=${size}x24
  rm -rf "$XG_OUT"
  mkdir -p "$XG_OUT"
  local run
  run=$(mktemp -d "/tmp/art-shots-XXXXXX")
  mkdir "$run/game"
  ln -s "$build/game/data.dat" "$run/game/data.dat"
  ln -s "$XG_DATA" "$run/_800"
  xg_start_xvfb || return 1
  if [ "$size" != 800x600 ]; then
    xg_start_openbox "$XG_OUT/home" || echo "openbox did not start for $name" >&2
  fi
  LANGUAGE=$language SDL_AUDIODRIVER=dummy xg_start_game "$run/game" "$build/game/raintree"
  sleep 7
  xg_shot "$name-help" && cp "$XG_OUT/$name-help.png" "$out/"
  xg_key Return
  sleep 2
  xg_shot "$name-map" && cp "$XG_OUT/$name-map.png" "$out/"
  # The third station, a level ahead of the first: its tip.
  click_game 201 487
  sleep 0.5
  xg_shot "$name-map-tip" && cp "$XG_OUT/$name-map-tip.png" "$out/"
  click_game "$MAP_OK_X" "$MAP_OK_Y"
  sleep 6
  xg_shot "$name-main" && cp "$XG_OUT/$name-main.png" "$out/"
  click_game "$OPTIONS_BUTTON_X" "$OPTIONS_BUTTON_Y"
  sleep 1.5
  xg_shot "$name-options" && cp "$XG_OUT/$name-options.png" "$out/"
  xg_key Escape
  sleep 1
  # The new-game button opens the yes/no question.
  click_game 752 281
  sleep 1.5
  xg_shot "$name-question" && cp "$XG_OUT/$name-question.png" "$out/"
  xg_key Escape
  sleep 0.5
  xg_kill_game
  xg_stop_xvfb
  rm -rf "$run" "$XG_OUT"
}

for size in 800x600 1920x1080; do
  for language in en de ru; do
    shoot_one "$size" "$language" || echo "shots of $size $language failed" >&2
  done
done
ls "$out"
