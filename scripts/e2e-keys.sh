#!/usr/bin/env bash
# Plays a level by keyboard alone on a private X server (Xvfb), with
# xdotool key presses only (the pointer never moves), a screenshot at every
# step:
#
#   start; Enter closes the help page and the level map; drops fall; Tab
#   puts the focus ring on the new-game, then the options button and Enter
#   opens the options; Tab and Right move the music slider; Escape closes
#   them; Right puts the focus on a top drop, Up on the cloud, Down back;
#   then Right and Enter send drops to the tree until seven are there and
#   the rainbow grows by a segment (Up and Enter on the cloud when no drop
#   goes); Alt+F4 ends the game, and the saved game holds the score and the
#   rainbow's percent (read back with packtool dump-save).
#
#   scripts/e2e-keys.sh [BUILD_DIR [OUT_DIR]]
#
# BUILD_DIR (default build) must hold the built game, its data and packtool;
# the screenshots go to OUT_DIR (default BUILD_DIR/e2e-keys), and the focus
# and rainbow ones also to KEYS_SHOTS when that is set. Exit status 0 when
# every step passed.
set -u
here=$(dirname "$(readlink -f "$0")")
build=$(readlink -f "${1:-$here/../build}")
export XG_OUT=${2:-$build/e2e-keys}
export XG_DATA=$build/_800
packtool=$build/tools/packtool/packtool
# shellcheck source=SCRIPTDIR/xgame.sh
. "$here/xgame.sh"
# shellcheck source=SCRIPTDIR/screens.sh
. "$here/screens.sh"

# shellcheck source=SCRIPTDIR/e2e-steps.sh
. "$here/e2e-steps.sh"
e2e_run_folder "$build" raintree-e2e-keys

xg_start_xvfb || die "Xvfb did not start"
xdotool mousemove 790 590  # out of the way, and never moved again

start_game
wait_screen 30 loading is_loading_screen "the loading screen"
wait_screen 30 help is_help_page "the main window with the help page over it"
xg_key Return
wait_screen 10 map is_level_map "the level map after Enter closed the help"
xg_key Return
wait_screen 10 main is_main_window "the main window after Enter closed the map"

columns=11  # the first level's field
rows=$(settled_top_rows 30 "$columns") || die "drops: the field did not settle (top rows:$rows)"
shot_step drops "$XG_OUT/poll.png" "drops fell and settled; top drop row per column:$rows"
cp "$XG_OUT/poll.png" "$XG_OUT/before-focus.png"

# --- the buttons: Tab, Tab reaches the options button (the logo is no Tab stop) ---
xg_key Tab
sleep 0.5
xg_shot poll
ring=$(ring_rise "$XG_OUT/before-focus.png" "$XG_OUT/poll.png" 690 250 110 50)
[ "$ring" -gt 120 ] || die "focus on the new-game button: no ring around it ($ring ring pixels)"
shot_step focus-button "$XG_OUT/poll.png" "Tab: the ring around the new-game button ($ring more ring pixels)"
xg_key Tab
sleep 0.3
xg_key Return
wait_screen 10 options is_options_window "the options window after Enter on the focused options button"
cp "$XG_OUT/poll.png" "$XG_OUT/before-slider.png"
xg_key Tab
xg_key Right
xg_key Right
sleep 0.5
xg_shot poll
ring=$(ring_rise "$XG_OUT/before-slider.png" "$XG_OUT/poll.png" 150 140 300 70)
[ "$ring" -gt 120 ] || die "options: no ring around the music slider ($ring ring pixels)"
shot_step focus-slider "$XG_OUT/poll.png" "Tab, Right, Right: the music slider's handle moved, ringed"
xg_key Escape
wait_screen 10 options-closed is_main_window "the main window after Escape"

# --- the field: Right on a top drop, Up on the cloud, Down back ---
xg_key Right
sleep 0.5
xg_shot poll
# The first Right shows the focus on the first column's top drop: the ring
# lies around that cell.
row0=$(awk '{ print $1 }' <<<"$rows")
ring=$(ring_rise "$XG_OUT/before-focus.png" "$XG_OUT/poll.png" $(($(field_origin_x "$columns") - 8)) \
  $((FIELD_TOP + CELL_H * row0 - 8)) $((CELL_W + 16)) $((CELL_H + 16)))
[ "$ring" -gt 120 ] || die "focus on a drop: no ring in the field ($ring ring pixels)"
shot_step focus-drop "$XG_OUT/poll.png" "Right: the ring around the first column's top drop ($ring more ring pixels)"
xg_key Up
sleep 0.5
xg_shot poll
# The cloud (Cloud1.tga, 258 x 200 at (156, -6)): its ring's left side,
# which no tip bubble covers.
ring=$(ring_rise "$XG_OUT/before-focus.png" "$XG_OUT/poll.png" 144 0 20 200)
[ "$ring" -gt 120 ] || die "focus on the cloud: no ring around it ($ring ring pixels)"
shot_step focus-cloud "$XG_OUT/poll.png" "Up: the ring around the cloud ($ring more ring pixels)"
xg_key Down
sleep 0.3

# --- play: Right and Enter until seven drops went to the tree ---
# In bursts of Right, Enter over the columns (never more tries in a burst
# than drops still wanted, so the one-digit score box can be read), then a
# look at the score. A key that comes while a drop flies does nothing. When
# a whole round of the columns brought nothing, Up and Enter click the
# cloud for new drops.
score=0
tries=0
fruitless=0
while [ "$score" -lt 7 ]; do
  burst=$((7 - score))
  [ "$burst" -le 4 ] || burst=4
  for _ in $(seq "$burst"); do
    xg_key Right
    sleep 0.15
    xg_key Return
    sleep 0.4
  done
  tries=$((tries + burst))
  [ "$tries" -le 300 ] || die "play: the score reached only $score after $tries tries"
  sleep 1  # a drop that went flies on; the columns settle
  xg_shot poll
  now=$(score_digit "$XG_OUT/poll.png")
  if [ -n "$now" ] && [ "$now" -gt "$score" ]; then
    [ "$score" = 0 ] && shot_step first-drop "$XG_OUT/poll.png" "Right, Enter: drops on the tree, the score reads $now"
    score=$now
    fruitless=0
  else
    fruitless=$((fruitless + burst))
    if [ "$fruitless" -gt "$columns" ]; then
      xg_key Up
      sleep 0.15
      xg_key Return
      sleep 3
      xg_key Down
      fruitless=0
    fi
  fi
done
echo "ok   play: seven drops went to the tree by Right and Enter in $tries tries"
sleep 6  # the seven colours fly to the rainbow and new drops fall
xg_shot poll
shot_step rainbow "$XG_OUT/poll.png" "the rainbow segment after the seventh drop"

quit_with_alt_f4 || die "Alt+F4: the game did not end"
[ "$XG_GAME_RC" = 0 ] || die "Alt+F4: exit code $XG_GAME_RC"
echo "ok   Alt+F4 ended the game with exit code 0"
"$packtool" dump-save "$base/game/savep/Manager.sav" >"$XG_OUT/Manager.txt" || die "savep/Manager.sav does not read back"
saved_score=$(sed -n 's/^Game\.Score=//p' "$XG_OUT/Manager.txt")
saved_percent=$(sed -n 's/^Game\.Percent=//p' "$XG_OUT/Manager.txt")
{ [ -n "$saved_score" ] && [ "$saved_score" -ge 7 ]; } || die "saved score: Game.Score=$saved_score, expected 7 or more"
{ [ -n "$saved_percent" ] && [ "$saved_percent" -gt 0 ]; } || die "saved rainbow: Game.Percent=$saved_percent, expected above 0"
if [ -n "${KEYS_SHOTS:-}" ]; then
  mkdir -p "$KEYS_SHOTS"
  cp "$XG_OUT"/*-focus-*.png "$XG_OUT"/*-rainbow.png "$KEYS_SHOTS"/
fi
echo "ok   savep/Manager.sav: Game.Score=$saved_score, Game.Percent=$saved_percent (the rainbow grew); screenshots in $XG_OUT"
