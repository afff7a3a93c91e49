#!/usr/bin/env bash
# The game on a large desktop, end to end: a private X server (Xvfb) of the
# given size with a window manager (openbox), driven with xdotool:
#
#   start (full screen, the default: the picture fills the screen's height);
#   F4 opens the frameless window at the whole-number scale that fits (2 on
#   2560 x 1440, 3 on 3840 x 2160), centred; the help page, the level map and
#   the falling drops show in it, sharp; a click on a movable drop through
#   the scaled window sends it to the tree (the score box reads 1); dragging
#   by the top strip (the window manager's own move) leaves the window
#   exactly under the pointer; the logo button in the strip stays a button,
#   and a burst of clicks on it opens one browser; F4 to full screen and back
#   brings the window back where it was; Alt+F4 ends the game and the
#   settings file holds the window's desktop position; started again with a
#   saved position far off the desktop, the window opens on it.
#
#   scripts/e2e-scale.sh WIDTHxHEIGHT [BUILD_DIR [OUT_DIR]]
#
# BUILD_DIR (default build) must hold the built game, its data and packtool.
# The game's pictures are read back at 800 x 600 from the screenshots (the
# scaled window sampled down, which is exact for whole-number scales), so the
# checks of scripts/screens.sh apply unchanged. Screenshots go to OUT_DIR
# (default BUILD_DIR/e2e-scale-WIDTHxHEIGHT). Exit status 0 when every step
# passed.
set -u
here=$(dirname "$(readlink -f "$0")")
size=${1:?usage: e2e-scale.sh WIDTHxHEIGHT [BUILD_DIR [OUT_DIR]]}
build=$(readlink -f "${2:-$here/../build}")
export XG_OUT=${3:-$build/e2e-scale-$size}
export XG_DATA=$build/_800
export XG_SCREEN=${size}x24
packtool=$build/tools/packtool/packtool
desk_w=${size%x*}
desk_h=${size#*x}
# shellcheck source=SCRIPTDIR/xgame.sh
. "$here/xgame.sh"
# shellcheck source=SCRIPTDIR/screens.sh
. "$here/screens.sh"
# shellcheck source=SCRIPTDIR/e2e-steps.sh
. "$here/e2e-steps.sh"

# The factor the game must choose: the largest whole number whose window
# fits in 90 % of the desktop's width and height.
factor=1
while [ $(((factor + 1) * 800 * 10)) -le $((desk_w * 9)) ] &&
  [ $(((factor + 1) * 600 * 10)) -le $((desk_h * 9)) ]; do
  factor=$((factor + 1))
done

e2e_run_folder "$build" raintree-scale

ok() { echo "ok   $* (${SECONDS}s)"; }

# shot_game NAME: a screenshot of the game's window ($XG_OUT/NAME-window.png,
# quicker than the whole large desktop) and the game's picture read back at
# 800 x 600 ($XG_OUT/NAME.png).
shot_game() {
  xg_picture_geometry || return 1
  # import may wait for good on a window that is being replaced (F4): cut it short.
  timeout 30 import -display "$DISPLAY" -window "$WIN_ID" "$XG_OUT/$1-window.png" 2>/dev/null || return 1
  local filter=-sample
  [ $((PIC_W % 800)) = 0 ] || filter=-resize  # a full screen at a fractional scale
  convert "$XG_OUT/$1-window.png" -crop "${PIC_W}x${PIC_H}+$((PIC_X - WIN_X))+$((PIC_Y - WIN_Y))" +repage \
    $filter 800x600! "$XG_OUT/$1.png"
}

# wait_game SECONDS NAME CHECK WHAT: game screenshots until CHECK holds.
wait_game() {
  local limit=$1 name=$2 check=$3 what=$4 start now
  start=$(date +%s)
  while :; do
    if shot_game "$name" 2>/dev/null && "$check" "$XG_OUT/$name.png"; then
      ok "$name: $what"
      return 0
    fi
    xg_game_running || die "$name: the game ended (exit code unknown) before $what showed"
    now=$(date +%s)
    [ $((now - start)) -lt "$limit" ] || die "$name: $what did not show within ${limit}s"
    sleep 0.5
  done
}

# click_game X Y: a click on the game's pixel (X, Y) through the scaled window.
click_game() {
  local p x y
  p=$(xg_to_desktop "$1" "$2") || return 1
  read -r x y <<<"$p"
  xdotool mousemove --sync "$x" "$y" click 1
}

# wait_window SECONDS W H [X Y]: until the game's window is W x H (at X, Y).
# A new window is placed by the window manager first and then moved by the
# game, so its place may settle a moment after its size.
wait_window() {
  local limit=$1 w=$2 h=$3 x=${4:-} y=${5:-} _
  for _ in $(seq $((limit * 4))); do
    if xg_window_geometry && [ "$WIN_W" = "$w" ] && [ "$WIN_H" = "$h" ] &&
      { [ -z "$x" ] || { [ "$WIN_X" = "$x" ] && [ "$WIN_Y" = "$y" ]; }; }; then
      return 0
    fi
    sleep 0.25
  done
  return 1
}

# The browser the site buttons start: a stand-in that writes down each address.
mkdir -p "$XG_OUT/bin"
cat >"$XG_OUT/bin/xdg-open" <<'OPEN'
#!/bin/sh
echo "$1" >>"$(dirname "$0")/../opened.txt"
OPEN
chmod +x "$XG_OUT/bin/xdg-open"
export PATH="$XG_OUT/bin:$PATH"

xg_start_xvfb || die "Xvfb did not start"
# openbox without key bindings: its own Alt+F4 would close the window as a
# quit request, which the game leaves alone; here the key reaches the game.
cat >"$XG_OUT/openbox-rc.xml" <<'RC'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard></keyboard>
</openbox_config>
RC
xg_start_openbox "$base/home" --config-file "$XG_OUT/openbox-rc.xml" || die "openbox did not start"
xdotool mousemove 10 10
ok "Xvfb ${size} with openbox; the window should open at scale $factor"

# --- full screen first: the settings' default ---
start_game
wait_game 120 fullscreen-help is_help_page "the help page in full screen"
{ [ "$WIN_W" = "$desk_w" ] && [ "$WIN_H" = "$desk_h" ]; } ||
  die "full screen: the window is ${WIN_W}x${WIN_H}, the desktop ${size}"
ok "full screen covers the desktop (${WIN_W}x${WIN_H}); the picture is ${PIC_W}x${PIC_H} at ($PIC_X, $PIC_Y)"

# --- F4: the frameless window at the chosen scale, centred ---
win_w=$((800 * factor))
win_h=$((600 * factor))
xg_key F4
centre_x=$(((desk_w - win_w) / 2))
centre_y=$(((desk_h - win_h) / 2))
wait_window 30 "$win_w" "$win_h" "$centre_x" "$centre_y" ||
  die "F4: the window is ${WIN_W:-?}x${WIN_H:-?} at (${WIN_X:-?}, ${WIN_Y:-?}), expected ${win_w}x${win_h} at ($centre_x, $centre_y)"
grep -q "^Window scale: $factor " "$XG_OUT/game.err" || die "the log does not name scale $factor"
ok "F4 opened the window at ${WIN_W}x${WIN_H}, centred at ($WIN_X, $WIN_Y)"
wait_game 30 window-help is_help_page "the help page in the scaled window"
# Sharp: every game pixel is a square of factor x factor equal screen pixels,
# so sampling down and up again gives the window's picture back exactly.
xg_shot window-help-desktop  # the whole desktop with the window, for the record
blur=$(convert "$XG_OUT/window-help-window.png" \( +clone -sample 800x600! -sample "${win_w}x${win_h}!" \) \
  -metric AE -compare -format '%[distortion]' info: 2>/dev/null)
[ "$blur" = 0 ] || die "the scaled window is not sharp: $blur pixels differ from whole ${factor}x${factor} squares"
ok "the picture is made of whole ${factor}x${factor} squares (nearest-neighbour)"

xg_key Return
wait_game 30 window-map is_level_map "the level map after Enter"
click_game "$MAP_OK_X" "$MAP_OK_Y" || die "no window for the map's OK"
wait_game 30 window-main is_main_window "the main window after the map's OK, clicked through the scaled window"

# --- a click on a drop through the scaled window ---
columns=11
previous=
same=0
for _ in $(seq 60); do
  shot_game drops || die "drops: no game window"
  rows=$(top_rows "$XG_OUT/drops.png" "$columns")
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
ok "drops fell and settled; top drop row per column:$rows"
col=5
row=$(awk -v c=$((col + 1)) '{ print $c }' <<<"$rows")
gx=$(($(field_origin_x "$columns") + CELL_W * col + CELL_W / 2))
gy=$((FIELD_TOP + CELL_H * row + CELL_H / 2))
[ "$(score_digit "$XG_OUT/drops.png")" = 0 ] || die "score: the score box does not read 0 before the click"
point=$(xg_to_desktop "$gx" "$gy")
read -r px py <<<"$point"
xdotool mousemove --sync "$px" "$py"
sleep 0.5
scored=
for click in 1 2 3 4; do
  xdotool mousemove --sync "$px" "$py" click 1
  for _ in 1 2 3 4; do
    sleep 0.3
    shot_game score || continue
    if [ "$(score_digit "$XG_OUT/score.png")" = 1 ]; then
      scored=1
      break 2
    fi
  done
done
[ -n "$scored" ] || die "score: after clicking the drop at game ($gx, $gy) = desktop ($point) the score box reads '$(score_digit "$XG_OUT/score.png")'"
sleep 1
shot_game scored
ok "clicked the top drop of column $col at game ($gx, $gy), desktop ($point): it went to the tree, the score box reads 1 (click $click)"

# --- dragging by the top strip: the window manager's own move ---
xg_window_geometry
start_x=$WIN_X start_y=$WIN_Y
# Up and to the left: the window stays wholly on the desktop, so the
# screenshots of it stay whole.
dx=-300 dy=-80
# A point of the strip (the game's top 40 pixels) with no button under it.
grab=$(xg_to_desktop 300 12)
read -r gx0 gy0 <<<"$grab"
xdotool mousemove --sync "$gx0" "$gy0" mousedown 1
for stepno in 1 2 3 4 5 6; do
  xdotool mousemove --sync $((gx0 + dx * stepno / 6)) $((gy0 + dy * stepno / 6))
  sleep 0.2
done
xdotool mouseup 1
# The window manager may take a moment to answer the last motion.
wait_window 5 "$win_w" "$win_h" $((start_x + dx)) $((start_y + dy))
xg_window_geometry || die "drag: the window is gone"
eval "$(xdotool getmouselocation --shell)"
{ [ "$WIN_X" = $((start_x + dx)) ] && [ "$WIN_Y" = $((start_y + dy)) ] && [ "$WIN_W" = "$win_w" ]; } ||
  die "drag: the window is ${WIN_W}x${WIN_H} at ($WIN_X, $WIN_Y); expected ${win_w}x${win_h} at ($((start_x + dx)), $((start_y + dy)))"
{ [ $((X - WIN_X)) = $((gx0 - start_x)) ] && [ $((Y - WIN_Y)) = $((gy0 - start_y)) ]; } ||
  die "drag: the pointer is at ($X, $Y), at ($((X - WIN_X)), $((Y - WIN_Y))) in the window; it took the window at ($((gx0 - start_x)), $((gy0 - start_y)))"
moved_x=$WIN_X moved_y=$WIN_Y
shot_game dragged
xg_shot dragged-desktop
is_main_window "$XG_OUT/dragged.png" || die "drag: the main window does not show after the drag"
ok "dragging by the top strip moved the window by ($dx, $dy) to ($WIN_X, $WIN_Y), still ${WIN_W}x${WIN_H}, the pointer where it took the window"

# --- the logo button in the strip is a button, and opens one browser a second ---
logo=$(xg_to_desktop 730 50)
read -r lx ly <<<"$logo"
rm -f "$XG_OUT/opened.txt"
xdotool mousemove --sync "$lx" "$ly"
sleep 0.3  # the hover look first: the logo's press counts on it
xdotool click --repeat 5 --delay 60 1
sleep 1.5
xdotool click 1
for _ in $(seq 20); do
  [ "$(wc -l <"$XG_OUT/opened.txt" 2>/dev/null)" = 2 ] && break
  sleep 0.25
done
opened=$(wc -l <"$XG_OUT/opened.txt" 2>/dev/null || echo 0)
[ "$opened" = 2 ] || die "logo: five quick clicks and one more after 1.5 s started $opened browsers, not 2"
xg_window_geometry
{ [ "$WIN_X" = "$moved_x" ] && [ "$WIN_Y" = "$moved_y" ]; } ||
  die "logo: clicking the button moved the window to ($WIN_X, $WIN_Y)"
ok "the logo in the strip is a button: five quick clicks opened one browser, one more a second later another ($(head -1 "$XG_OUT/opened.txt"))"

# --- full screen and back ---
xg_key F4
wait_window 30 "$desk_w" "$desk_h" || die "F4: full screen did not come back (window ${WIN_W}x${WIN_H})"
wait_game 30 fullscreen-again is_main_frame "the main window in full screen"
xg_key F4
wait_window 30 "$win_w" "$win_h" "$moved_x" "$moved_y" ||
  die "F4: the window came back ${WIN_W}x${WIN_H} at ($WIN_X, $WIN_Y); it was ${win_w}x${win_h} at ($moved_x, $moved_y)"
wait_game 30 window-again is_main_frame "the main window in the scaled window again"
ok "F4 to full screen and back: ${WIN_W}x${WIN_H} at ($WIN_X, $WIN_Y) again"

# --- the settings keep the desktop position ---
quit_with_alt_f4 || die "Alt+F4: the game did not end"
[ "$XG_GAME_RC" = 0 ] || die "Alt+F4: exit code $XG_GAME_RC"
"$packtool" dump-save "$base/game/save/globals.sav" >"$XG_OUT/globals.txt" || die "save/globals.sav does not read back"
[ "$(wc -l <"$XG_OUT/globals.txt")" = 19 ] || die "save/globals.sav has $(wc -l <"$XG_OUT/globals.txt") keys"
{ grep -qx "Globals.MainWindowPosX=$moved_x" "$XG_OUT/globals.txt" &&
  grep -qx "Globals.MainWindowPosY=$moved_y" "$XG_OUT/globals.txt"; } ||
  die "save/globals.sav: $(grep MainWindowPos "$XG_OUT/globals.txt" | tr '\n' ' '), expected ($moved_x, $moved_y)"
ok "Alt+F4 ended the game; save/globals.sav keeps its 19 keys and the desktop position ($moved_x, $moved_y)"

# --- a saved position far off the desktop: the window opens on it ---
sed -e 's/^Globals.MainWindowPosX=.*/Globals.MainWindowPosX=-5000/' \
  -e "s/^Globals.MainWindowPosY=.*/Globals.MainWindowPosY=$((desk_h + 5000))/" "$XG_OUT/globals.txt" |
  "$packtool" write-save "$base/game/save/globals.sav" || die "save/globals.sav could not be written"
start_game
lost_x=0 lost_y=$((desk_h - win_h))
wait_window 60 "$win_w" "$win_h" "$lost_x" "$lost_y" ||
  die "off the desktop: the window opened ${WIN_W:-?}x${WIN_H:-?} at (${WIN_X:-?}, ${WIN_Y:-?}), expected ($lost_x, $lost_y)"
wait_game 60 back-on-desktop is_help_page "the help page in the window brought back"
xg_shot back-on-desktop-desktop
quit_with_alt_f4 || die "Alt+F4: the game did not end"
"$packtool" dump-save "$base/game/save/globals.sav" >"$XG_OUT/globals-back.txt" || die "save/globals.sav does not read back"
{ grep -qx "Globals.MainWindowPosX=$lost_x" "$XG_OUT/globals-back.txt" &&
  grep -qx "Globals.MainWindowPosY=$lost_y" "$XG_OUT/globals-back.txt"; } ||
  die "save/globals.sav after the start off the desktop: $(grep MainWindowPos "$XG_OUT/globals-back.txt" | tr '\n' ' ')"
ok "saved at (-5000, $((desk_h + 5000))), the window opened at ($lost_x, $lost_y) on the desktop, and that is saved"
