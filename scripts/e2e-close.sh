#!/usr/bin/env bash
# The window manager's close request, end to end: a private X server (Xvfb,
# 1280 x 1024) with openbox in its default configuration, so that Alt+F4 is
# openbox's own key, which asks the game's window to close. The game treats
# the request like its own Alt+F4: the topmost game window closes; on the
# main window the game settles, saves and ends with exit code 0. Three runs,
# each in a fresh folder:
#
#   alt-f4: the player's turn; a click sends a drop to the tree (the score box
#     reads 1); one Alt+F4 (openbox's) ends the game within 5 s with exit code
#     0, and the saved game holds the score the screen showed.
#   wmctrl: the same, with `wmctrl -c` as the close request.
#   map: the level map open (it opens by itself after the help page); one
#     Alt+F4 closes the map only: the game runs on and shows the main window;
#     a `wmctrl -c` then ends it with exit code 0.
#
#   scripts/e2e-close.sh BUILD_DIR OUT_DIR
#
# BUILD_DIR must hold the built game, its data and packtool; each run's
# screenshots go to OUT_DIR/<run>/, one PNG per step. Exit status 0 when
# every step passed.
set -u
here=$(dirname "$(readlink -f "$0")")
build=$(readlink -f "${1:?usage: e2e-close.sh BUILD_DIR OUT_DIR}")
out=${2:?usage: e2e-close.sh BUILD_DIR OUT_DIR}
export XG_DATA=$build/_800
export XG_SCREEN=1280x1024x24
packtool=$build/tools/packtool/packtool
caption="Raintree Arcus"
# shellcheck source=xgame.sh
. "$here/xgame.sh"
# shellcheck source=screens.sh
. "$here/screens.sh"
# shellcheck source=e2e-steps.sh
. "$here/e2e-steps.sh"

# The game runs full screen, the player's default, and not in a window: a
# full-screen window covers the desktop whatever openbox's placement rules
# and frame are, so where the 800 x 600 picture lies follows from the
# window's geometry alone: scaled by min(W / 800, H / 600) and centred (at
# 1280 x 1024: 1280 x 960 at (0, 32)). It is worked out from the window each
# time, as scripts/e2e-scale.sh does. Every screenshot is cut to the picture
# and sampled back to 800 x 600, so the checks of scripts/screens.sh apply
# unchanged; a wrong placement fails at the first screen it no longer
# recognises, never passes unseen.
picture_geometry() {
  local id X Y WIDTH HEIGHT
  id=$(xdotool search --name "^$caption\$" 2>/dev/null | head -1)
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || return 1
  [ -n "${WIDTH:-}" ] || return 1
  PIC_SCALE=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 800; if (h / 600 < s) s = h / 600; print s }')
  PIC_W=$(awk -v s="$PIC_SCALE" 'BEGIN { printf "%d", 800 * s + 0.5 }')
  PIC_H=$(awk -v s="$PIC_SCALE" 'BEGIN { printf "%d", 600 * s + 0.5 }')
  PIC_X=$((X + (WIDTH - PIC_W) / 2))
  PIC_Y=$((Y + (HEIGHT - PIC_H) / 2))
}
# shot_game NAME: the game's picture at 800 x 600 as $XG_OUT/NAME.png.
shot_game() {
  picture_geometry || return 1
  xg_shot "$1-desktop" 2>/dev/null || return 1
  convert "$XG_OUT/$1-desktop.png" -crop "${PIC_W}x${PIC_H}+${PIC_X}+${PIC_Y}" +repage \
    -resize '800x600!' "$XG_OUT/$1.png"
}
# wait_game SECONDS NAME CHECK WHAT: game screenshots until CHECK holds.
wait_game() {
  local limit=$1 name=$2 check=$3 what=$4 start
  start=$(date +%s)
  until shot_game poll && "$check" "$XG_OUT/poll.png"; do
    xg_game_running || die "$name: the game ended before $what showed"
    [ $(($(date +%s) - start)) -lt "$limit" ] || die "$name: $what did not show within ${limit}s"
    sleep 0.5
  done
  shot_step "$name" "$XG_OUT/poll.png" "$what"
}
# click_game X Y: a click on the game's pixel (X, Y), in the middle of the
# desktop pixels that show it.
click_game() {
  picture_geometry || die "no game window to click on"
  local p
  p=$(awk -v x="$1" -v y="$2" -v s="$PIC_SCALE" -v px="$PIC_X" -v py="$PIC_Y" \
    'BEGIN { printf "%d %d", px + (x + 0.5) * s, py + (y + 0.5) * s }')
  # shellcheck disable=SC2086
  xdotool mousemove --sync $p sleep 0.3 click 1
}

wm_pid=
# start_run NAME: a fresh run folder ($XG_OUT = OUT_DIR/NAME), the X server
# and openbox, and the game started.
start_run() {
  export XG_OUT=$out/$1
  e2e_run_folder "$build" "raintree-e2e-close-$1"
  trap end_run EXIT
  step=0
  echo "---- $1"
  xg_start_xvfb || die "Xvfb did not start"
  # A home of its own, so that openbox reads no user's rc.xml: the system's
  # default, where Alt+F4 closes the focused window.
  mkdir "$base/home"
  HOME=$base/home XDG_CONFIG_HOME=$base/home/.config XDG_CACHE_HOME=$base/home/.cache \
    XDG_DATA_HOME=$base/home/.local/share openbox --sm-disable >"$XG_OUT/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || die "openbox did not start"
  xdotool mousemove 2 2  # on the black band above the picture
  start_game
}
end_run() {
  xg_kill_game
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=
  fi
  e2e_finish
}

# to_main_window: the help page, Enter, the level map, its OK (a click through
# the scaled picture), the main window.
to_main_window() {
  wait_game 60 help is_help_page "the help page in full screen"
  echo "     the picture: ${PIC_W}x${PIC_H} at ($PIC_X, $PIC_Y), scale $PIC_SCALE"
  xg_key Return
  wait_game 20 map is_level_map "the level map after Enter"
  click_game "$MAP_OK_X" "$MAP_OK_Y"
  wait_game 20 main is_main_window "the main window after the map's OK"
}

# send_drop: waits for the drops to settle, clicks the middle column's top
# drop until the score box reads 1 (a click before the player's turn or on
# a tip bubble does nothing, so up to four), and sets SHOWN to the score the
# screen shows once the drop is on the tree.
send_drop() {
  local columns=11 col=5 previous="" same=0 rows="" click row
  for _ in $(seq 60); do
    shot_game poll || die "drops: no game window"
    rows=$(top_rows "$XG_OUT/poll.png" "$columns")
    if [ "$rows" = "$previous" ] && ! grep -q -- '-1' <<<"$rows"; then
      same=$((same + 1))
      [ "$same" -ge 2 ] && break
    else
      same=0
    fi
    previous=$rows
    sleep 0.5
  done
  [ "$same" -ge 2 ] || die "drops: the field did not settle (top rows:$rows)"
  shot_step drops "$XG_OUT/poll.png" "the drops settled; top drop row per column:$rows"
  [ "$(score_digit "$XG_OUT/poll.png")" = 0 ] || die "score: the score box does not read 0 before the click"
  row=$(awk -v c=$((col + 1)) '{ print $c }' <<<"$rows")
  local x=$(($(field_origin_x "$columns") + CELL_W * col + CELL_W / 2))
  local y=$((FIELD_TOP + CELL_H * row + CELL_H / 2))
  for click in 1 2 3 4; do
    click_game "$x" "$y"
    for _ in 1 2 3 4; do
      sleep 0.3
      shot_game poll || continue
      [ "$(score_digit "$XG_OUT/poll.png")" = 1 ] && break 2
    done
  done
  [ "$(score_digit "$XG_OUT/poll.png")" = 1 ] ||
    die "score: after clicking the top drop at game ($x, $y) the score box reads '$(score_digit "$XG_OUT/poll.png")'"
  sleep 1  # the drop flies to the tree
  shot_game poll || die "drops: no game window"
  SHOWN=$(score_digit "$XG_OUT/poll.png")
  shot_step sent "$XG_OUT/poll.png" "clicked the top drop of column $col (click $click); the score box reads $SHOWN"
}

# closes_game SECONDS WHAT: the game ends within SECONDS with exit code 0.
closes_game() {
  xg_wait_game_exit "$1" || die "$2: the game still runs ${1}s later"
  [ "$XG_GAME_RC" = 0 ] || die "$2: exit code $XG_GAME_RC"
  echo "ok   $2 ended the game with exit code 0 (${SECONDS}s)"
}

# saved_score_is SCORE: the settings name the player, whose saved game holds
# Game.Score=SCORE.
saved_score_is() {
  "$packtool" dump-save "$base/game/save/globals.sav" >"$XG_OUT/globals.txt" ||
    die "save/globals.sav does not read back"
  local player
  player=$(sed -n 's/^Globals\.PlayerName=//p' "$XG_OUT/globals.txt")
  [ -n "$player" ] || die "save/globals.sav names no player"
  "$packtool" dump-save "$base/game/savep/$player.sav" >"$XG_OUT/player.txt" ||
    die "savep/$player.sav does not read back"
  grep -qx "Game.Score=$1" "$XG_OUT/player.txt" ||
    die "savep/$player.sav: '$(grep '^Game.Score=' "$XG_OUT/player.txt")', the screen showed $1"
  echo "ok   savep/$player.sav holds Game.Score=$1, the score the screen showed"
}

rm -rf "$out"
mkdir -p "$out"

# --- openbox's Alt+F4 in the player's turn ---
start_run alt-f4
to_main_window
send_drop
xg_key alt+F4
closes_game 5 "one Alt+F4 (openbox's close request)"
saved_score_is "$SHOWN"
end_run

# --- wmctrl's close request in the player's turn ---
start_run wmctrl
to_main_window
send_drop
wmctrl -c "$caption" || die "wmctrl found no window called '$caption'"
closes_game 5 "wmctrl -c"
saved_score_is "$SHOWN"
end_run

# --- over the level map: the map closes first ---
start_run map
wait_game 60 help is_help_page "the help page in full screen"
xg_key Return
wait_game 20 map is_level_map "the level map after Enter"
xg_key alt+F4
wait_game 10 map-closed is_main_window "the main window after Alt+F4 over the level map"
sleep 2
xg_game_running || die "map: the game ended after one close request over the level map"
shot_game poll || die "map: no game window"
is_main_window "$XG_OUT/poll.png" || die "map: the main window does not stay"
shot_step still-running "$XG_OUT/poll.png" "the game runs on 2 s later, on the main window"
wmctrl -c "$caption" || die "wmctrl found no window called '$caption'"
# The drops that fall once the map has closed settle before the game saves.
closes_game 10 "a second close request (wmctrl -c) on the main window"
echo "ok   every close request did what it should; screenshots in $out"
