# Shell functions for driving the game on a private X server (Xvfb) the way a
# player would: screenshots, screen regions compared with the game's own
# generated pictures, mouse clicks and keys through xdotool. Sourced by
# run.sh, scripts/e2e-play.sh and the install test; bash only.
#
# Variables: XG_OUT (folder for screenshots, required), XG_DATA (the loose
# generated data, build/_800, for the reference pictures).

XG_XVFB_PID=
XG_GAME_PID=
XG_GAME_RC=
XG_SCREEN=${XG_SCREEN:-800x600x24}

# Starts Xvfb on a free display number and exports DISPLAY. The screen is
# 800 x 600, so the full-screen game covers it exactly.
xg_start_xvfb() {
  local numfile="$XG_OUT/.display"
  rm -f "$numfile"
  Xvfb -displayfd 9 -screen 0 "$XG_SCREEN" -nolisten tcp 9>"$numfile" 2>"$XG_OUT/xvfb.log" &
  XG_XVFB_PID=$!
  local i
  for i in $(seq 100); do
    [ -s "$numfile" ] && break
    sleep 0.1
  done
  [ -s "$numfile" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(tr -d '\n' <"$numfile")"
}

xg_stop_xvfb() {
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
    local i
    for i in 1 2 3 4 5 6 7 8 9 10; do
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
