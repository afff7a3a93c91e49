#!/usr/bin/env bash
# The window manager's close request, end to end: a private X server (Xvfb,
# 1280 x 1024) with openbox in its default configuration, so that Alt+F4 is
# openbox's own key, which asks the game's window to close. The game treats
# the request like its own Alt+F4: the topmost game window closes; on the
# main window the game settles, saves and ends with exit code 0. Four runs,
# each in a fresh folder:
#
#   alt-f4: the player's turn; a click sends a drop to the tree (the score box
#     reads 1); one Alt+F4 (openbox's) ends the game within 5 s with exit code
#     0, and the saved game holds the score the screen showed.
#   wmctrl: the same, with `wmctrl -c` as the close request.
#   map: the level map open (it opens by itself after the help page); one
#     Alt+F4 closes the map only: the game runs on and shows the main window;
#     a `wmctrl -c` then ends it with exit code 0.
#   switch: full screen and the window in the player's turn, the tips off
#     (in the options window) so that no bubble takes a click. A drop to the
#     tree (score 1); F4: the frameless window, 800 x 600 and centred, shows
#     the main window whole, and one click on a drop the tree takes makes the
#     score 2 (a paused game would take that click to go on instead); F4:
#     full screen again, whole, one click, score 3; the options window's
#     full-screen box unticked and OK: the window again, whole, one click,
#     score 4; one Alt+F4 ends the game with exit code 0, the saved game
#     holds score 4 and the window mode.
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
# shellcheck source=SCRIPTDIR/xgame.sh
. "$here/xgame.sh"
# shellcheck source=SCRIPTDIR/screens.sh
. "$here/screens.sh"
# shellcheck source=SCRIPTDIR/e2e-steps.sh
. "$here/e2e-steps.sh"

# The game starts full screen, the player's default: a full-screen window
# covers the desktop whatever openbox's placement rules and frame are, so
# where the 800 x 600 picture lies follows from the window's geometry alone
# (xg_picture_geometry): scaled by min(W / 800, H / 600) and centred (at
# 1280 x 1024: 1280 x 960 at (0, 32)); in the frameless window (the switch
# case) the picture is the window. It is worked out from the window each
# time, as scripts/e2e-scale.sh does. Every screenshot is cut to the picture
# and sampled back to 800 x 600, so the checks of scripts/screens.sh apply
# unchanged; a wrong placement fails at the first screen it no longer
# recognises, never passes unseen.
# shot_game NAME: the game's picture at 800 x 600 as $XG_OUT/NAME.png.
shot_game() {
  xg_picture_geometry || return 1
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
  local p x y
  p=$(xg_to_desktop "$1" "$2") || die "no game window to click on"
  read -r x y <<<"$p"
  xdotool mousemove --sync "$x" "$y" sleep 0.3 click 1
}

# start_run NAME: a fresh run folder ($XG_OUT = OUT_DIR/NAME), the X server
# and openbox, and the game started.
start_run() {
  export XG_OUT=$out/$1
  e2e_run_folder "$build" "raintree-e2e-close-$1"
  step=0
  echo "---- $1"
  xg_start_xvfb || die "Xvfb did not start"
  # openbox's default configuration, where Alt+F4 closes the focused window.
  xg_start_openbox "$base/home" || die "openbox did not start"
  xdotool mousemove 2 2  # on the black band above the picture
  start_game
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

# settle_drops COLUMNS: waits until the top drop of every column stays where
# it is for three looks in a row; ROWS is then top_rows of $XG_OUT/poll.png.
settle_drops() {
  local rows
  rows=$(settled_top_rows 30 "$1" shot_game) || die "drops: the field did not settle (top rows:$rows)"
  shot_step drops "$XG_OUT/poll.png" "the drops settled; top drop row per column:$rows"
  ROWS=$rows
}

# send_drop: waits for the drops to settle, clicks the middle column's top
# drop until the score box reads 1 (a click before the player's turn or on
# a tip bubble does nothing, so up to four), and sets SHOWN to the score the
# screen shows once the drop is on the tree.
send_drop() {
  local columns=11 col=5 click row
  settle_drops "$columns"
  [ "$(score_digit "$XG_OUT/poll.png")" = 0 ] || die "score: the score box does not read 0 before the click"
  row=$(awk -v c=$((col + 1)) '{ print $c }' <<<"$ROWS")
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

# --- for the switch case ---

desk=${XG_SCREEN%x*}
desk_w=${desk%x*}
desk_h=${desk#*x}
# The options window (at (100, 50)): its OK button (84 x 36) at (60, 444),
# its full-screen and tips boxes (30 x 30) at (233, 262) and (233, 304)
# inside it.
OPTIONS_OK_X=202;  OPTIONS_OK_Y=512
FULL_BOX_X=333;    FULL_BOX_Y=312
TIPS_BOX_X=333;    TIPS_BOX_Y=354

# wait_window SECONDS W H X Y WHAT: until the game's window is W x H at (X, Y).
wait_window() {
  local limit=$1 w=$2 h=$3 x=$4 y=$5 what=$6 start
  start=$(date +%s)
  until xg_window_geometry && [ "$WIN_W $WIN_H $WIN_X $WIN_Y" = "$w $h $x $y" ]; do
    xg_game_running || die "$what: the game ended"
    [ $(($(date +%s) - start)) -lt "$limit" ] ||
      die "$what: the game's window is ${WIN_W:-?}x${WIN_H:-?} at (${WIN_X:-?}, ${WIN_Y:-?}), not ${w}x${h} at ($x, $y)"
    sleep 0.25
  done
  echo "ok   $what: the game's window is ${w}x${h} at ($x, $y) (${SECONDS}s)"
}

# main_window_whole IMAGE: the main window alone (no help page over it), and
# no 10 x 10 square of the picture black (the darkest in the game's own is
# at a third of white): a picture lost in the switch, or shown only where it
# changed since, leaves black.
main_window_whole() {
  local dark
  is_main_window "$1" && ! is_help_page "$1" || return 1
  dark=$(convert "$1" -scale '80x60!' -colorspace Gray -threshold 8% -negate -format '%[fx:round(mean * w * h)]' info:)
  [ "$dark" = 0 ]
}

# box_ticked IMAGE X Y: the options window's check box at (X, Y) shows
# ticked. Its middle (20 x 20) is compared with the box's six pictures
# (Interface/Options/chckbox.jpg: three unticked, then three ticked).
box_ticked() {
  local box=$XG_DATA/Interface/Options/chckbox.jpg frame best
  best=$(for frame in 0 1 2 3 4 5; do
    echo "$frame $(xg_rmse "$1" "$box" $(($2 + 5)) $(($3 + 5)) 20 20 $((30 * frame + 5)) 5)"
  done | sort -g -k2 | head -1 | cut -d' ' -f1)
  [ -n "$best" ] && [ "$best" -ge 3 ]
}
full_box_off() { is_options_window "$1" && ! box_ticked "$1" "$FULL_BOX_X" "$FULL_BOX_Y"; }
tips_box_off() { is_options_window "$1" && ! box_ticked "$1" "$TIPS_BOX_X" "$TIPS_BOX_Y"; }

# The tree takes a first drop of any colour, then only the colour next to
# either end of its row: red, orange, yellow, green, blue, indigo, violet,
# kinds 0 to 6. A drop's kind is the hue of the mean colour of its body, the
# nearest to that of the game's own drop picture (Game/DropNone0.tga to 6)
# read the same way; none (-1) when no hue is within 0.03.
drop_hue() {
  convert "$1" -crop "28x16+$(($2 + 8))+$(($3 + 12))" +repage -scale '1x1!' -colorspace HSB -format '%[fx:r]' info:
}
kind_hues=
load_kind_hues() {
  local k
  [ -z "$kind_hues" ] || return 0
  for k in 0 1 2 3 4 5 6; do
    convert "$XG_DATA/Game/DropNone$k.tga" -auto-orient -background '#eef4fa' -flatten "$XG_OUT/.drop.png"
    kind_hues="$kind_hues $(drop_hue "$XG_OUT/.drop.png" 0 0)"
  done
}
drop_kind() {
  awk -v h="$1" -v refs="$kind_hues" 'BEGIN {
    n = split(refs, r, " "); best = -1; nearest = 0.03
    for (k = 1; k <= n; k++) {
      d = h - r[k]; if (d < 0) d = -d; if (d > 0.5) d = 1 - d
      if (d < nearest) { nearest = d; best = k - 1 }
    }
    print best }'
}

# send_to_tree SCORE CLICKS: once the drops have settled and the score box
# reads SCORE - 1, clicks a top drop the tree takes (the one nearest green,
# so that the tree's row can grow either way, then nearest the middle
# column) until the score box reads SCORE, at most CLICKS times. TREE_LO and
# TREE_HI are the kinds at the ends of the tree's row (-1: empty).
TREE_LO=-1
TREE_HI=-1
# prompt_shown SHOT: the no-moves prompt ("Choose the cloud to add
# drops", picture 133 at (84, 258)) is up: no top drop has a colour the tree
# takes, and the prompt covers the top rows.
prompt_shown() { xg_matches "$1" "$XG_DATA/Game/ClickOnCloud.jpg" 150 276 300 30 66 18; }

# wait_out_no_moves: while the game has no move the prompt blinks (half a
# second on, half off) and the drops come by themselves after 7 s; waits
# until three looks 0.35 s apart find no prompt, then for the drops to settle.
wait_out_no_moves() {
  local columns=$1 waited=0 seen _
  while [ $waited -lt 30 ]; do
    seen=0
    for _ in 1 2 3; do
      shot_game poll && prompt_shown "$XG_OUT/poll.png" && seen=1
      sleep 0.35
    done
    [ $seen = 0 ] && break
    waited=$((waited + 1))
  done
  [ $waited -lt 30 ] || die "drops: the no-moves prompt stayed up"
  [ $waited = 0 ] || { echo "ok   no move after the last drop: waited for the drops the game adds itself"; settle_drops "$columns"; }
}

send_to_tree() {
  local score=$1 clicks=$2 columns=11 col=0 row hue kind cost best=99 seen="" bx by bcol bkind click shown
  load_kind_hues
  settle_drops "$columns"
  wait_out_no_moves "$columns"
  cp "$XG_OUT/poll.png" "$XG_OUT/field.png"
  shown=$(score_digit "$XG_OUT/field.png")
  [ "$shown" = $((score - 1)) ] || die "score: the score box reads '$shown' before the click, not $((score - 1))"
  for row in $ROWS; do
    local x=$(($(field_origin_x "$columns") + CELL_W * col)) y=$((FIELD_TOP + CELL_H * row))
    hue=$(drop_hue "$XG_OUT/field.png" "$x" "$y")
    kind=$(drop_kind "$hue")
    seen="$seen $kind"
    if [ "$kind" -ge 0 ] && { [ "$TREE_LO" = -1 ] || [ "$kind" = $((TREE_LO - 1)) ] || [ "$kind" = $((TREE_HI + 1)) ]; }; then
      cost=$(((kind > 3 ? kind - 3 : 3 - kind) * 20 + (col > 5 ? col - 5 : 5 - col)))
      if [ "$cost" -lt "$best" ]; then
        best=$cost bx=$((x + CELL_W / 2)) by=$((y + CELL_H / 2)) bcol=$col bkind=$kind
      fi
    fi
    col=$((col + 1))
  done
  [ "$best" != 99 ] || die "drops: no top drop the tree takes (its row holds kinds $TREE_LO to $TREE_HI; the top drops' kinds:$seen)"
  for click in $(seq "$clicks"); do
    click_game "$bx" "$by"
    for _ in 1 2 3 4 5; do
      sleep 0.3
      shot_game poll || continue
      [ "$(score_digit "$XG_OUT/poll.png")" = "$score" ] && break 2
    done
  done
  shown=$(score_digit "$XG_OUT/poll.png")
  [ "$shown" = "$score" ] ||
    die "score: after $clicks click(s) on the top drop of column $bcol (kind $bkind; top drops' kinds:$seen) the score box reads '$shown', not $score (a paused game takes a click to go on)"
  sleep 1  # the drop flies to the tree
  shot_game poll || die "drops: no game window"
  shown=$(score_digit "$XG_OUT/poll.png")
  [ "$shown" = "$score" ] || die "score: the score box reads '$shown' once the drop is on the tree, not $score"
  shot_step sent "$XG_OUT/poll.png" "click $click on the top drop of column $bcol (kind $bkind) sent it to the tree; the score box reads $shown"
  if [ "$TREE_LO" = -1 ]; then
    TREE_LO=$bkind TREE_HI=$bkind
  elif [ "$bkind" -lt "$TREE_LO" ]; then
    TREE_LO=$bkind
  else
    TREE_HI=$bkind
  fi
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
e2e_finish

# --- wmctrl's close request in the player's turn ---
start_run wmctrl
to_main_window
send_drop
wmctrl -c "$XG_CAPTION" || die "wmctrl found no window called '$XG_CAPTION'"
closes_game 5 "wmctrl -c"
saved_score_is "$SHOWN"
e2e_finish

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
wmctrl -c "$XG_CAPTION" || die "wmctrl found no window called '$XG_CAPTION'"
# The drops that fall once the map has closed settle before the game saves.
closes_game 10 "a second close request (wmctrl -c) on the main window"
e2e_finish

# --- full screen and the window in the player's turn: never a pause ---
start_run switch
to_main_window
wait_window 5 "$desk_w" "$desk_h" 0 0 "full screen"
# The tips off first, in the options window: a tip's bubble takes a click
# and hides the drops under it, and after a switch one click is all a drop
# gets.
click_game "$OPTIONS_BUTTON_X" "$OPTIONS_BUTTON_Y"
wait_game 10 options is_options_window "the options window"
click_game $((TIPS_BOX_X + 15)) $((TIPS_BOX_Y + 15))
wait_game 5 tips-off tips_box_off "the tips box unticked"
click_game "$OPTIONS_OK_X" "$OPTIONS_OK_Y"
wait_game 10 main main_window_whole "the main window in full screen after the options' OK"
send_to_tree 1 4
win_x=$(((desk_w - 800) / 2))
win_y=$(((desk_h - 600) / 2))
# After a switch one click only: a paused game takes it to go on.
xg_key F4
wait_window 10 800 600 "$win_x" "$win_y" "F4"
wait_game 10 window main_window_whole "the main window whole in the window after F4"
send_to_tree 2 1
xg_key F4
wait_window 10 "$desk_w" "$desk_h" 0 0 "F4 again"
wait_game 10 full-screen main_window_whole "the main window whole in full screen after F4"
send_to_tree 3 1
click_game "$OPTIONS_BUTTON_X" "$OPTIONS_BUTTON_Y"
wait_game 10 options is_options_window "the options window"
box_ticked "$XG_OUT/poll.png" "$FULL_BOX_X" "$FULL_BOX_Y" || die "options: the full-screen box is not ticked in full screen"
click_game $((FULL_BOX_X + 15)) $((FULL_BOX_Y + 15))
wait_game 5 full-screen-off full_box_off "the full-screen box unticked"
click_game "$OPTIONS_OK_X" "$OPTIONS_OK_Y"
wait_window 10 800 600 "$win_x" "$win_y" "the options' OK"
wait_game 10 options-ok main_window_whole "the main window whole in the window after the options' OK"
send_to_tree 4 1
xg_key alt+F4
closes_game 5 "one Alt+F4 (openbox's close request) in the window"
saved_score_is 4
grep -qx 'Globals.FullScreen=0' "$XG_OUT/globals.txt" ||
  die "save/globals.sav: '$(grep '^Globals.FullScreen=' "$XG_OUT/globals.txt")', not the window"
echo "ok   save/globals.sav keeps the window (Globals.FullScreen=0)"
echo "ok   every case did what it should; screenshots in $out"
