#!/usr/bin/env bash
# Plays the real game with a game pad alone on a private X server (Xvfb):
# no key is pressed and the pointer never moves. The pad is a virtual one
# that the test library raintree_padshim (tools/padshim), loaded with
# LD_PRELOAD, attaches inside the game as SDL starts its game controllers;
# this script presses its buttons through a FIFO. A screenshot at every step:
#
#   start; the game opens the pad; A closes the help page and the level
#   map; drops fall; D-pad right puts the focus ring on a top drop, the left
#   stick pushed up puts it on the cloud, D-pad down brings it back; then
#   D-pad right and A send drops to the tree until the score box reads 1
#   (D-pad up and A on the cloud when a round of the columns brought none);
#   SIGTERM ends the game with exit code 0.
#
#   scripts/e2e-pad.sh [BUILD_DIR [OUT_DIR]]
#
# BUILD_DIR (default build) must hold the built game, its data and
# tools/padshim/libraintree_padshim.so; the screenshots go to OUT_DIR
# (default BUILD_DIR/e2e-pad). Exit status 0 when every step passed.
set -u
here=$(dirname "$(readlink -f "$0")")
build=$(readlink -f "${1:-$here/../build}")
export XG_OUT
XG_OUT=$(readlink -m "${2:-$build/e2e-pad}")
export XG_DATA=$build/_800
shim=$build/tools/padshim/libraintree_padshim.so
# shellcheck source=SCRIPTDIR/xgame.sh
. "$here/xgame.sh"
# shellcheck source=SCRIPTDIR/screens.sh
. "$here/screens.sh"

# shellcheck source=SCRIPTDIR/e2e-steps.sh
. "$here/e2e-steps.sh"
e2e_run_folder "$build" raintree-e2e-pad
[ -f "$shim" ] || die "no pad library at $shim (build the target raintree_padshim)"

# The commands go to the game through a FIFO that this script holds open
# for writing (read-write, so the open does not wait for the game).
fifo=$base/pad.fifo
mkfifo "$fifo" || die "mkfifo $fifo"
exec 7<>"$fifo"
pad() { echo "$*" >&7; }
# pad_tap BUTTON: a press held for a few frames, then the release. Short of
# the repeat delay, so a direction moves the focus once.
pad_tap() {
  pad press "$1"
  sleep 0.12
  pad release "$1"
  sleep 0.1
}

xg_start_xvfb || die "Xvfb did not start"

LD_PRELOAD=$shim RAINTREE_TEST_PAD_FIFO=$fifo start_game
wait_screen 30 loading is_loading_screen "the loading screen"
wait_screen 30 help is_help_page "the main window with the help page over it"
grep -q '^padshim: pad attached' "$XG_OUT/game.err" || die "the pad library did not attach its pad"
grep -q '^Game controller Raintree test pad opened\.$' "$XG_OUT/game.err" || die "the game did not open the pad"
echo "ok   the game opened the virtual pad"
pad_tap a
wait_screen 10 map is_level_map "the level map after A closed the help"
pad_tap a
wait_screen 10 main is_main_window "the main window after A closed the map"

columns=11  # the first level's field
rows=$(settled_top_rows 30 "$columns") || die "drops: the field did not settle (top rows:$rows)"
shot_step drops "$XG_OUT/poll.png" "drops fell and settled; top drop row per column:$rows"
cp "$XG_OUT/poll.png" "$XG_OUT/before-focus.png"

# --- the field: D-pad right on a top drop, the stick up on the cloud ---
pad_tap dpright
sleep 0.4
xg_shot poll
row0=$(awk '{ print $1 }' <<<"$rows")
ring=$(ring_rise "$XG_OUT/before-focus.png" "$XG_OUT/poll.png" $(($(field_origin_x "$columns") - 8)) \
  $((FIELD_TOP + CELL_H * row0 - 8)) $((CELL_W + 16)) $((CELL_H + 16)))
[ "$ring" -gt 120 ] || die "focus on a drop: no ring in the field ($ring ring pixels)"
shot_step focus-drop "$XG_OUT/poll.png" "D-pad right: the ring around the first column's top drop ($ring more ring pixels)"
pad axis lefty -32767
sleep 0.12
pad axis lefty 0
sleep 0.5
xg_shot poll
# The cloud's ring's left side, which no tip bubble covers.
ring=$(ring_rise "$XG_OUT/before-focus.png" "$XG_OUT/poll.png" 144 0 20 200)
[ "$ring" -gt 120 ] || die "focus on the cloud: no ring around it ($ring ring pixels)"
shot_step focus-cloud "$XG_OUT/poll.png" "left stick up: the ring around the cloud ($ring more ring pixels)"
pad_tap dpdown
sleep 0.3

# --- play: D-pad right and A until a drop is on the tree ---
# A press that comes while a drop flies does nothing; when a whole round of
# the columns brought nothing, D-pad up and A click the cloud for new drops.
score=0
tries=0
fruitless=0
while [ "$score" -lt 1 ]; do
  pad_tap dpright
  pad_tap a
  sleep 0.3
  tries=$((tries + 1))
  [ "$tries" -le 60 ] || die "play: no drop went to the tree in $tries tries"
  sleep 1  # a drop that went flies on; the columns settle
  xg_shot poll
  now=$(score_digit "$XG_OUT/poll.png")
  if [ -n "$now" ] && [ "$now" -gt 0 ]; then
    score=$now
  else
    fruitless=$((fruitless + 1))
    if [ "$fruitless" -gt "$columns" ]; then
      pad_tap dpup
      pad_tap a
      sleep 3
      pad_tap dpdown
      fruitless=0
    fi
  fi
done
[ "$score" = 1 ] || die "play: the score box reads $score after one drop, expected 1"
shot_step first-drop "$XG_OUT/poll.png" "D-pad right, A: a drop on the tree in $tries tries, the score reads 1"

kill -TERM "$XG_GAME_PID"
xg_wait_game_exit 5 || die "SIGTERM: the game did not end"
[ "$XG_GAME_RC" = 0 ] || die "SIGTERM: exit code $XG_GAME_RC"
echo "ok   SIGTERM ended the game with exit code 0; screenshots in $XG_OUT (${SECONDS}s)"
