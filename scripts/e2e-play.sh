#!/usr/bin/env bash
# Plays the game end to end on a private X server (Xvfb) the way a player
# would, with xdotool for the mouse and keys and a screenshot at every step:
#
#   start; the loading screen, then the main window with the help page;
#   Enter closes the help; the level map shows; its OK closes it; drops fall;
#   a click on a movable drop makes the score 1; options open and Cancel
#   closes them; Alt+F4 ends the game with exit code 0; the settings and the
#   saved game are on disk (read back with packtool dump-save); a second start
#   brings the saved game back with the level map over it.
#
#   scripts/e2e-play.sh [BUILD_DIR [OUT_DIR]]
#
# BUILD_DIR (default build) must hold the built game, its data and packtool.
# The game runs in a fresh folder laid out like build/ (game/ with a link to
# data.dat, _800 beside it); the screenshots go to OUT_DIR (default
# BUILD_DIR/e2e), one PNG per step. Exit status 0 when every step passed.
set -u
here=$(dirname "$(readlink -f "$0")")
build=$(readlink -f "${1:-$here/../build}")
export XG_OUT=${2:-$build/e2e}
export XG_DATA=$build/_800
packtool=$build/tools/packtool/packtool
# shellcheck source=SCRIPTDIR/xgame.sh
. "$here/xgame.sh"
# shellcheck source=SCRIPTDIR/screens.sh
. "$here/screens.sh"

# shellcheck source=SCRIPTDIR/e2e-steps.sh
. "$here/e2e-steps.sh"
e2e_run_folder "$build" raintree-e2e


xg_start_xvfb || die "Xvfb did not start"
xdotool mousemove 400 300

# --- first start: a new game ---
start_game
wait_screen 30 loading is_loading_screen "the loading screen"
wait_screen 30 help is_help_page "the main window with the help page over it"
xg_key Return
wait_screen 10 map is_level_map "the level map after Enter closed the help"
xg_click "$MAP_OK_X" "$MAP_OK_Y"
wait_screen 10 main is_main_window "the main window after the map's OK"

# Drops fall from the cloud until the field settles.
columns=11  # the first level's field
rows=$(settled_top_rows 30 "$columns") || die "drops: the field did not settle (top rows:$rows)"
shot_step drops "$XG_OUT/poll.png" "drops fell and settled; top drop row per column:$rows"

# The top drop of a column is movable while the tree is empty (any colour may
# start the run). Click the middle column's top drop, found on the screen,
# and read the score box with the game's own digit pictures until it shows 1.
# A click may come before the player's turn or land on a tip bubble (which
# takes it), so up to four clicks.
col=5
row=$(awk -v c=$((col + 1)) '{ print $c }' <<<"$rows")
x=$(($(field_origin_x "$columns") + CELL_W * col + CELL_W / 2))
y=$((FIELD_TOP + CELL_H * row + CELL_H / 2))
before=$(score_digit "$XG_OUT/poll.png")
[ "$before" = 0 ] || die "score: the score box reads '$before' before the first click, expected 0"
scored=
# The pointer comes to rest on the drop before the click, as a hand would.
xdotool mousemove --sync "$x" "$y"
sleep 0.5
for click in 1 2 3 4; do
  xg_click "$x" "$y"
  for _ in 1 2 3 4; do
    sleep 0.3
    xg_shot poll
    if [ "$(score_digit "$XG_OUT/poll.png")" = 1 ]; then
      scored=1
      break 2
    fi
  done
done
[ -n "$scored" ] || die "score: after clicking the top drop at ($x, $y) (column $col, row $row) the score box reads '$(score_digit "$XG_OUT/poll.png")'"
sleep 1  # the drop flies to the tree
xg_shot poll
shot_step score "$XG_OUT/poll.png" "clicked the top drop of column $col (row $row, at $x, $y); the score box read 0 before and 1 after click $click"

xg_click "$OPTIONS_BUTTON_X" "$OPTIONS_BUTTON_Y"
wait_screen 10 options is_options_window "the options window"
xg_click "$OPTIONS_CANCEL_X" "$OPTIONS_CANCEL_Y"
wait_screen 10 options-cancelled is_main_window "the main window after Cancel"

quit_with_alt_f4 || die "Alt+F4: the game did not end"
[ "$XG_GAME_RC" = 0 ] || die "Alt+F4: exit code $XG_GAME_RC"
grep -q '^Exit. Ok.$' "$XG_OUT/game.err" || die "Alt+F4: no exit banner in the log"
echo "ok   Alt+F4 ended the game with exit code 0 and the exit banner"
cp "$XG_OUT/game.err" "$XG_OUT/first-run.err"

# --- what the first run left on disk ---
expected_keys=(Globals.ver Globals.PlayerName Globals.SoundVolume Globals.MusicVolume Globals.AutoSave
  Globals.Speed Globals.KindGame Globals.DirectSound Globals.FullScreen Globals.DemoMode Globals.SoundOn
  Globals.MusicOn Globals.DontShowBeginHelp Globals.MainWindowPosX Globals.MainWindowPosY
  Globals.MaxLevelPuzzle Globals.MaxLevelStrateg Globals.ShowTips Globals.GameType)
"$packtool" dump-save "$base/game/save/globals.sav" >"$XG_OUT/globals.txt" || die "save/globals.sav does not read back"
keys=$(cut -d= -f1 "$XG_OUT/globals.txt" | tr '\n' ' ' | sed 's/ $//')
[ "$keys" = "${expected_keys[*]}" ] || die "save/globals.sav keys: $keys"
echo "ok   save/globals.sav holds the nineteen settings keys in order"
"$packtool" dump-save "$base/game/savep/Manager.sav" >"$XG_OUT/Manager.txt" || die "savep/Manager.sav does not read back"
grep -qx 'Game.Score=1' "$XG_OUT/Manager.txt" || die "savep/Manager.sav: $(grep '^Game.Score=' "$XG_OUT/Manager.txt")"
echo "ok   savep/Manager.sav holds the game ($(wc -l <"$XG_OUT/Manager.txt") entries, Game.Score=1)"

# --- second start: the saved game comes back under the level map ---
start_game
wait_screen 30 restart-loading is_loading_screen "the loading screen of the second start"
wait_screen 30 restart-help is_help_page "the help page of the second start"
xg_key Return
wait_screen 10 restart-map is_level_map "the level map over the restored game"
xg_click "$MAP_OK_X" "$MAP_OK_Y"
wait_screen 10 restart-main is_main_window "the restored game"
# The field on the screen is the saved one: the top drop of every column
# where savep/Manager.sav has it ("Game.GameField.DropNumber<row * columns +
# column>=1 <colour>"). A restored game goes on at once: a tip bubble may lie
# over the top drops of a column or two, and without a move the cloud adds a
# drop by itself, so two columns may differ; a new game instead of the saved
# one would show an empty or falling field and the score 0.
field_after=$(top_rows "$XG_OUT/poll.png" "$columns")
field_saved=$(awk -F'[=. ]' -v cols="$columns" '
  /^Game\.GameField\.DropNumber/ { i = substr($3, 11) + 0; c = i % cols; r = int(i / cols)
    if ($4 == 1 && !(c in top)) top[c] = r }
  END { line = ""; for (c = 0; c < cols; c++) line = line " " ((c in top) ? top[c] : -1); print line }' \
  "$XG_OUT/Manager.txt")
differing=$(paste <(tr ' ' '\n' <<<"$field_after" | sed '/^$/d') <(tr ' ' '\n' <<<"$field_saved" | sed '/^$/d') |
  awk '$1 != $2' | wc -l)
[ "$differing" -le 2 ] \
  || die "restored field: top rows on the screen$field_after, in the saved game$field_saved"
[ "$(score_digit "$XG_OUT/poll.png")" = 1 ] || die "restored score: the score box does not read 1"
echo "ok   the restored field shows the saved game's top drops (saved$field_saved, on the screen$field_after) and the score box reads 1"
quit_with_alt_f4 || die "second Alt+F4: the game did not end"
[ "$XG_GAME_RC" = 0 ] || die "second Alt+F4: exit code $XG_GAME_RC"
echo "ok   the second run ended with exit code 0; screenshots in $XG_OUT"
