#!/usr/bin/env bash
# A desktop logout in the middle of a level, end to end on a private X server
# (Xvfb), with xdotool for the pointer and a screenshot at every step:
#
#   start; close the help page and the level map; the drops settle; one
#   xdotool command moves the pointer onto a movable top drop and clicks in
#   the same instant (a tap, a quick hand): the drop goes to the tree and the
#   score box reads 1; SIGTERM ends the game within 2 seconds with exit code
#   0 and the exit banner; a second start restores the level: the score box
#   reads 1 and the tree shows the drop as it did before the signal; then the
#   X server stops under the game, which saves the level and ends with code 1.
#
#   scripts/e2e-signal.sh [BUILD_DIR [OUT_DIR]]
#
# BUILD_DIR (default build) must hold the built game, its data and packtool;
# the screenshots go to OUT_DIR (default BUILD_DIR/e2e-signal).
set -u
here=$(dirname "$(readlink -f "$0")")
build=$(readlink -f "${1:-$here/../build}")
export XG_OUT=${2:-$build/e2e-signal}
export XG_DATA=$build/_800
packtool=$build/tools/packtool/packtool
# shellcheck source=SCRIPTDIR/xgame.sh
. "$here/xgame.sh"
# shellcheck source=SCRIPTDIR/screens.sh
. "$here/screens.sh"

# shellcheck source=SCRIPTDIR/e2e-steps.sh
. "$here/e2e-steps.sh"
e2e_run_folder "$build" raintree-e2e-signal

# The tree's seven slots, from the top one at (558, 181) to the lowest at
# (635, 445), with room for the drops around them.
TREE_X=540; TREE_Y=165; TREE_W=150; TREE_H=320
tree_difference() {  # tree_difference IMAGE REF: RMSE of the tree region
  xg_rmse "$1" "$2" "$TREE_X" "$TREE_Y" "$TREE_W" "$TREE_H"
}

xg_start_xvfb || die "Xvfb did not start"
xdotool mousemove 400 300

# --- first start: a new game, to the player's turn ---
start_game
screens_to_main_window 60 || die "the main window did not show alone"
columns=11
rows=$(settled_top_rows 30 "$columns") || die "drops: the field did not settle (top rows:$rows)"
cp "$XG_OUT/poll.png" "$XG_OUT/01-settled.png"
echo "ok   01-settled: the drops settled; top drop row per column:$rows"
[ "$(score_digit "$XG_OUT/poll.png")" = 0 ] || die "score: the score box does not read 0 before the click"

# One command moves onto the middle column's top drop and clicks: the game
# sees the move and the press in the same frame. The pointer rests in the
# corner before, so no earlier hover has lit the drop up. A click that comes
# before the player's turn (the game waits a second after the drops settle)
# or lands on a tip bubble is tried again from the corner.
col=5
row=$(awk -v c=$((col + 1)) '{ print $c }' <<<"$rows")
x=$(($(field_origin_x "$columns") + CELL_W * col + CELL_W / 2))
y=$((FIELD_TOP + CELL_H * row + CELL_H / 2))
scored=
for click in 1 2 3 4; do
  xdotool mousemove --sync 790 590
  sleep 1
  xdotool mousemove "$x" "$y" click 1
  for _ in 1 2 3 4; do
    sleep 0.3
    xg_shot poll
    if [ "$(score_digit "$XG_OUT/poll.png")" = 1 ]; then
      scored=1
      break 2
    fi
  done
done
[ -n "$scored" ] || die "score: a move and click in one command on ($x, $y) did not send the drop (score '$(score_digit "$XG_OUT/poll.png")')"
xdotool mousemove --sync 790 590
sleep 1.5  # the drop flies to the tree
xg_shot poll
cp "$XG_OUT/poll.png" "$XG_OUT/02-on-tree.png"
empty_vs_sent=$(tree_difference "$XG_OUT/02-on-tree.png" "$XG_OUT/01-settled.png")
echo "ok   02-on-tree: one move-and-click command on column $col (row $row) sent the drop (try $click); the tree region changed by $empty_vs_sent"

# --- the desktop logs out ---
t0=$(date +%s.%N)
kill -TERM "$XG_GAME_PID"
XG_GAME_RC=0
wait "$XG_GAME_PID" || XG_GAME_RC=$?
XG_GAME_PID=
t1=$(date +%s.%N)
took=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')
[ "$XG_GAME_RC" = 0 ] || die "SIGTERM: exit code $XG_GAME_RC"
grep -q '^Exit. Ok.$' "$XG_OUT/game.err" || die "SIGTERM: no exit banner in the log"
awk -v t="$took" 'BEGIN { exit !(t <= 2.0) }' || die "SIGTERM: the game took $took s to close"
echo "ok   03-sigterm: the game ended with exit code 0 and the exit banner in $took s"
"$packtool" dump-save "$base/game/savep/Manager.sav" >"$XG_OUT/Manager.txt" || die "savep/Manager.sav does not read back"
grep -qx 'Game.Score=1' "$XG_OUT/Manager.txt" || die "savep/Manager.sav: $(grep '^Game.Score=' "$XG_OUT/Manager.txt")"
echo "ok   savep/Manager.sav holds Game.Score=1"
cp "$XG_OUT/game.err" "$XG_OUT/first-run.err"

# --- second start: the level comes back ---
start_game
screens_to_main_window 60 || die "the restored game did not show alone"
xdotool mousemove --sync 790 590
sleep 1
xg_shot poll
cp "$XG_OUT/poll.png" "$XG_OUT/04-restored.png"
[ "$(score_digit "$XG_OUT/poll.png")" = 1 ] || die "restored score: the score box does not read 1"
restored_vs_sent=$(tree_difference "$XG_OUT/04-restored.png" "$XG_OUT/02-on-tree.png")
restored_vs_empty=$(tree_difference "$XG_OUT/04-restored.png" "$XG_OUT/01-settled.png")
# The restored tree looks like the one the signal left, not like the empty one.
awk -v s="$restored_vs_sent" -v e="$restored_vs_empty" 'BEGIN { exit !(s < e) }' \
  || die "restored tree: differs from the tree before the signal by $restored_vs_sent, from the empty tree by $restored_vs_empty"
echo "ok   04-restored: the score box reads 1; the tree differs from the one before the signal by $restored_vs_sent and from the empty tree by $restored_vs_empty"

# --- the X server goes away under the running game ---
rm -f "$base/game/savep/Manager.sav"
xg_stop_xvfb
xg_wait_game_exit 10 || die "display lost: the game still runs 10 s later"
[ "$XG_GAME_RC" = 1 ] || die "display lost: exit code $XG_GAME_RC, expected 1 (not a signal)"
grep -q '^Exit. Display lost.$' "$XG_OUT/game.err" || die "display lost: no closing line in the log"
"$packtool" dump-save "$base/game/savep/Manager.sav" >"$XG_OUT/Manager-lost.txt" \
  || die "display lost: the game was not saved"
grep -qx 'Game.Score=1' "$XG_OUT/Manager-lost.txt" || die "display lost: $(grep '^Game.Score=' "$XG_OUT/Manager-lost.txt")"
echo "ok   05-display-lost: the X server stopped; the game saved the level (Game.Score=1) and ended with exit code 1; screenshots in $XG_OUT"
