# shellcheck shell=bash
# Shell functions for driving the game on a private X server (Xvfb) the way a
# player would: screenshots, screen regions compared with the game's own
# generated pictures, mouse clicks and keys through xdotool, a window manager,
# the game's window on a larger desktop, the player's Alt+F4, and the report
# of a failed check. The one helper file of run.sh, every end-to-end script,
# the install and package tests and bench/idle-cost.sh; bash only.
#
# Variables: XG_OUT (folder for screenshots, required), XG_DATA (the loose
# generated data, build/_800, for the reference pictures).

XG_XVFB_PID=
XG_WM_PID=
XG_GAME_PID=
XG_GAME_RC=
XG_SCREEN=${XG_SCREEN:-800x600x24}
XG_CAPTION="Raintree Arcus"
XG_FAILURES=0

# Starts Xvfb on a free display number and exports DISPLAY. The screen is
# 800 x 600, so the full-screen game covers it exactly.
xg_start_xvfb() {
  local numfile="$XG_OUT/.display"
  rm -f "$numfile"
  Xvfb -displayfd 9 -screen 0 "$XG_SCREEN" -nolisten tcp 9>"$numfile" 2>"$XG_OUT/xvfb.log" &
  XG_XVFB_PID=$!
  local _
  for _ in $(seq 100); do
    [ -s "$numfile" ] && break
    sleep 0.1
  done
  [ -s "$numfile" ] || { echo "Xvfb did not start" >&2; return 1; }
  DISPLAY=":$(tr -d '\n' <"$numfile")"
  export DISPLAY
}

# Stops the X server, and first the window manager on it.
xg_stop_xvfb() {
  if [ -n "$XG_WM_PID" ]; then
    kill "$XG_WM_PID" 2>/dev/null || true
    wait "$XG_WM_PID" 2>/dev/null || true
    XG_WM_PID=
  fi
  if [ -n "$XG_XVFB_PID" ]; then
    kill "$XG_XVFB_PID" 2>/dev/null || true
    wait "$XG_XVFB_PID" 2>/dev/null || true
    XG_XVFB_PID=
  fi
}

# xg_start_game DIR COMMAND...: starts the game in DIR in the background, its
# output in $XG_OUT/game.out and $XG_OUT/game.err.
xg_start_game() {
  local dir=$1
  shift
  (cd "$dir" && exec "$@" >"$XG_OUT/game.out" 2>"$XG_OUT/game.err" </dev/null) &
  XG_GAME_PID=$!
}

xg_game_running() {
  [ -n "$XG_GAME_PID" ] && kill -0 "$XG_GAME_PID" 2>/dev/null
}

# Waits at most SECONDS for the game to end; its exit code in XG_GAME_RC.
# False while it still runs.
# shellcheck disable=SC2034  # XG_GAME_RC is read by the scripts that source this file
xg_wait_game_exit() {
  local limit=$1 waited=0
  [ -n "$XG_GAME_PID" ] || return 0
  while xg_game_running; do
    if [ "$(awk -v w="$waited" -v l="$limit" 'BEGIN { print (w >= l) }')" = 1 ]; then
      return 1
    fi
    sleep 0.2
    waited=$(awk -v w="$waited" 'BEGIN { print w + 0.2 }')
  done
  XG_GAME_RC=0
  wait "$XG_GAME_PID" || XG_GAME_RC=$?
  XG_GAME_PID=
  return 0
}

# Ends a game that is still running (after a failure): TERM, then KILL.
xg_kill_game() {
  if xg_game_running; then
    kill "$XG_GAME_PID" 2>/dev/null || true
    local _
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      xg_game_running || break
      sleep 0.2
    done
    if xg_game_running; then kill -KILL "$XG_GAME_PID" 2>/dev/null; fi
    wait "$XG_GAME_PID" 2>/dev/null || true
  fi
  XG_GAME_PID=
}

# xg_shot NAME: the whole X screen as $XG_OUT/NAME.png.
xg_shot() {
  import -display "$DISPLAY" -window root "$XG_OUT/$1.png"
}

# xg_rmse IMAGE REF X Y W H [RX RY]: the normalised root-mean-square
# difference (0 = equal, 1 = opposite) between the W x H region of IMAGE at
# (X, Y) and the region of the picture REF at (RX, RY) (default X, Y).
xg_rmse() {
  local image=$1 ref=$2 x=$3 y=$4 w=$5 h=$6 rx=${7:-$3} ry=${8:-$4}
  convert "$image" -crop "${w}x${h}+${x}+${y}" +repage -alpha off \
    \( "$ref" -crop "${w}x${h}+${rx}+${ry}" +repage -alpha off \) \
    -metric RMSE -compare -format '%[distortion]' info: 2>/dev/null
}

# xg_matches IMAGE REF X Y W H [RX RY]: true when the region looks like the
# reference (RMSE below XG_MATCH, 0.06 unless set: the 16-bit full-screen
# mode and JPEG pictures differ a little, other screens a lot).
xg_matches() {
  local d
  d=$(xg_rmse "$@")
  [ -n "$d" ] && awk -v d="$d" -v t="${XG_MATCH:-0.06}" 'BEGIN { exit !(d < t) }'
}

# xg_wait_for SECONDS NAME CHECK...: takes screenshots ($XG_OUT/NAME.png)
# until `CHECK... $XG_OUT/NAME.png` succeeds; false after SECONDS.
xg_wait_for() {
  local limit=$1 name=$2
  shift 2
  local start now
  start=$(date +%s.%N)
  while :; do
    if xg_shot "$name" 2>/dev/null && "$@" "$XG_OUT/$name.png"; then
      return 0
    fi
    xg_game_running || return 1
    now=$(date +%s.%N)
    if awk -v s="$start" -v n="$now" -v l="$limit" 'BEGIN { exit !(n - s > l) }'; then
      return 1
    fi
    sleep 0.25
  done
}

# Pointer and keyboard through the XTEST extension, as a player's input.
xg_click() {
  xdotool mousemove --sync "$1" "$2" click 1
}
xg_key() {
  xdotool key "$@"
}

# Mean saturation (0..1) of the W x H region at (X, Y) of IMAGE.
xg_saturation() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace HSL -channel G -separate \
    -format '%[fx:mean]' info:
}

# xg_start_openbox HOME [OPTION...]: the window manager openbox on the
# private X server with OPTIONs, its output in $XG_OUT/openbox.log. HOME is a
# home folder of its own (made if missing) with the XDG folders in it, so
# that openbox reads no user's rc.xml: without --config-file it takes the
# system's default, where Alt+F4 closes the focused window. False when it has
# not taken the screen within 5 s. xg_stop_xvfb stops it.
xg_start_openbox() {
  local home=$1
  shift
  mkdir -p "$home"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
    openbox --sm-disable "$@" >"$XG_OUT/openbox.log" 2>&1 &
  XG_WM_PID=$!
  # On a loaded machine (a parallel build) openbox can take seconds to come
  # up: wait while it runs, up to 30 s.
  local _
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$XG_WM_PID" 2>/dev/null || break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# The game's window on a desktop larger than its 800 x 600 picture.
# xg_window_geometry: its top-level window (found by its caption) and its
# place on the desktop as WIN_ID, WIN_X, WIN_Y, WIN_W, WIN_H. False while
# there is no such window.
# shellcheck disable=SC2034  # WIN_* are read by the scripts that source this file
xg_window_geometry() {
  local id X Y WIDTH HEIGHT
  id=$(xdotool search --name "^$XG_CAPTION\$" 2>/dev/null | head -1)
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || return 1
  [ -n "${WIDTH:-}" ] || return 1
  WIN_ID=$id WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

# xg_picture_geometry: where the 800 x 600 picture lies on the desktop (the
# whole window, or the letterboxed middle of a full screen), scaled by
# min(W / 800, H / 600) and centred: sets PIC_X, PIC_Y, PIC_SCALE (a decimal
# number), PIC_W and PIC_H, and the WIN_* of xg_window_geometry.
xg_picture_geometry() {
  xg_window_geometry || return 1
  PIC_SCALE=$(awk -v w="$WIN_W" -v h="$WIN_H" 'BEGIN { s = w / 800; if (h / 600 < s) s = h / 600; print s }')
  PIC_W=$(awk -v s="$PIC_SCALE" 'BEGIN { printf "%d", 800 * s + 0.5 }')
  PIC_H=$(awk -v s="$PIC_SCALE" 'BEGIN { printf "%d", 600 * s + 0.5 }')
  PIC_X=$((WIN_X + (WIN_W - PIC_W) / 2))
  PIC_Y=$((WIN_Y + (WIN_H - PIC_H) / 2))
}

# xg_to_desktop X Y: prints "X Y", the desktop point over the middle of the
# game's pixel (X, Y).
xg_to_desktop() {
  xg_picture_geometry || return 1
  awk -v x="$1" -v y="$2" -v s="$PIC_SCALE" -v px="$PIC_X" -v py="$PIC_Y" \
    'BEGIN { printf "%d %d\n", px + (x + 0.5) * s, py + (y + 0.5) * s }'
}

# quit_with_alt_f4 [SECONDS]: Alt+F4 the player's way, each press closing the
# topmost window (the main window last), until the game has ended; waits up
# to SECONDS (default 5) after each press. False when it still runs after
# six presses; else its exit code is in XG_GAME_RC.
quit_with_alt_f4() {
  local seconds=${1:-5} _
  for _ in 1 2 3 4 5 6; do
    xg_wait_game_exit 0 && return 0
    xg_key alt+F4
    xg_wait_game_exit "$seconds" && return 0
  done
  return 1
}

# The two ways a script reports a failed check. die TEXT: the end-to-end
# scripts, where the first failure ends the run: the text, the screen at
# that moment and where the game's log is; exit status 1.
die() {
  echo "FAIL $*"
  xg_shot failure 2>/dev/null && echo "     screen at the failure: $XG_OUT/failure.png"
  echo "     game log: $XG_OUT/game.err"
  exit 1
}
# fail TEXT: the install and package tests, which check on after a failure
# and end with the number of failures, XG_FAILURES, as their exit status.
fail() {
  echo "FAIL $*"
  XG_FAILURES=$((XG_FAILURES + 1))
}

# fail_unless_alt_f4_quits SECONDS: quit_with_alt_f4, and a failure when the
# game runs on (it is then killed) or ends with an exit code other than 0.
fail_unless_alt_f4_quits() {
  if ! quit_with_alt_f4 "$1"; then
    fail "the game did not end after Alt+F4"
    xg_kill_game
  elif [ "$XG_GAME_RC" != 0 ]; then
    fail "exit code $XG_GAME_RC"
  fi
}

# For a trap on EXIT. xg_finish: ends the game, the window manager and the
# X server. xg_finish_scratch DIR: the same, then removes the scratch folder
# DIR when no check failed (fail), else says that it is kept.
xg_finish() {
  xg_kill_game
  xg_stop_xvfb
}
xg_finish_scratch() {
  xg_finish
  if [ "$XG_FAILURES" = 0 ]; then rm -rf "$1"; else echo "kept $1"; fi
}
