#!/usr/bin/env bash
# One copy of the game per run folder, end to end on a private X server
# (Xvfb) with openbox in its default configuration:
#
#   raise: the game on its help page, full screen. Another window (xmessage)
#     takes the focus and the top; a second start in the same folder ends
#     with exit code 0 and one log line naming the first copy's process,
#     opens no window and touches no save file, and the first copy's window
#     is the active one and on top again. The same with the game minimised:
#     a second start maps it again, active. The first copy runs on all the
#     while and ends with Alt+F4 and exit code 0.
#   logout: two copies forced into one folder (RAINTREE_IGNORE_INSTANCE_LOCK=1
#     on the second), both on the main window, and SIGTERM to both in one
#     command, as a logout sends it: both end with exit code 0, and every
#     save file there reads back (packtool dump-save). ROUNDS times (default
#     3) in the same folder, each start reading what the last round saved.
#
#   scripts/e2e-instance.sh BUILD_DIR OUT_DIR
#
# BUILD_DIR must hold the built game, its data and packtool; each part's
# screenshots and logs go to OUT_DIR/<part>/. Exit status 0 when every step
# passed.
set -u
here=$(dirname "$(readlink -f "$0")")
build=$(readlink -f "${1:?usage: e2e-instance.sh BUILD_DIR OUT_DIR}")
out=$(readlink -m "${2:?usage: e2e-instance.sh BUILD_DIR OUT_DIR}")
rounds=${ROUNDS:-3}
export XG_DATA=$build/_800
game=$build/game/raintree
packtool=$build/tools/packtool/packtool
# shellcheck source=SCRIPTDIR/xgame.sh
. "$here/xgame.sh"
# shellcheck source=SCRIPTDIR/screens.sh
. "$here/screens.sh"
# shellcheck source=SCRIPTDIR/e2e-steps.sh
. "$here/e2e-steps.sh"

second=  # the second copy of the logout part, while it runs
kill_second() {
  if [ -n "$second" ]; then
    kill -KILL "$second" 2>/dev/null
    wait "$second" 2>/dev/null
    second=
  fi
}

# start_part NAME: a fresh run folder ($XG_OUT = OUT_DIR/NAME), the X server
# and openbox.
start_part() {
  export XG_OUT=$out/$1
  e2e_run_folder "$build" "raintree-e2e-instance-$1"
  trap 'kill_second; e2e_finish' EXIT
  step=0
  echo "---- $1"
  xg_start_xvfb || die "Xvfb did not start"
  xg_start_openbox "$base/home" || die "openbox did not start"
  xdotool mousemove 790 590
}

# The stacking and the focus as the window manager sees them.
hex() { printf '0x%x' "$1"; }
active_window() { xdotool getactivewindow 2>/dev/null; }
top_window() {  # the last (topmost) window of the stacking list, in hex
  xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*[ ,]\(0x[0-9a-f]*\)$/\1/p'
}
window_state() {  # Normal or Iconic
  xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'
}
# until_true SECONDS COMMAND...: polls COMMAND every 0.2 s; false after SECONDS.
until_true() {
  local limit=$1 start
  shift
  start=$(date +%s)
  until "$@"; do
    [ $(($(date +%s) - start)) -lt "$limit" ] || return 1
    sleep 0.2
  done
}
game_on_top() {
  [ "$(active_window)" = "$WIN_ID" ] && [ "$(top_window)" = "$(hex "$WIN_ID")" ]
}
other_on_top() {
  [ "$(active_window)" != "$WIN_ID" ] && [ "$(top_window)" != "$(hex "$WIN_ID")" ]
}
game_iconic() { [ "$(window_state "$WIN_ID")" = Iconic ]; }
game_shown_active() {
  [ "$(window_state "$WIN_ID")" = Normal ] && [ "$(active_window)" = "$WIN_ID" ]
}

# The save files of the run folder with their sizes and times.
save_listing() {
  (cd "$base/game" && find save savep -type f -printf '%p %s %T@\n' 2>/dev/null | sort)
}

# second_start NAME: another start in the run folder while the first runs.
# It ends with exit code 0 within 30 s; its log is one line that names the
# first copy's process; it opened no window and left the save files alone.
second_start() {
  local name=$1 before rc expected
  before=$(save_listing)
  (cd "$base/game" && SDL_AUDIODRIVER=dummy timeout 30 "$game" \
    >"$XG_OUT/$name.out" 2>"$XG_OUT/$name.err" </dev/null)
  rc=$?
  [ "$rc" = 0 ] || die "$name: the second start ended with exit code $rc ($(head -c 300 "$XG_OUT/$name.err"))"
  expected="Raintree Arcus is already running in this folder (process $XG_GAME_PID); its window was raised."
  [ "$(cat "$XG_OUT/$name.err")" = "$expected" ] ||
    die "$name: the second start's log is not the one line '$expected': $(head -c 300 "$XG_OUT/$name.err")"
  [ ! -s "$XG_OUT/$name.out" ] || die "$name: the second start wrote to standard output"
  [ "$(xdotool search --name "^$XG_CAPTION\$" 2>/dev/null | wc -l)" = 1 ] ||
    die "$name: there is more than one game window"
  [ "$(save_listing)" = "$before" ] || die "$name: the second start changed the save files"
  echo "ok   $name: the second start ended with exit code 0 and the line '$expected' (${SECONDS}s)"
}

rm -rf "$out"
mkdir -p "$out"

# --- a second start raises the first copy's window -------------------------
start_part raise
start_game
wait_screen 60 help is_help_page "the first copy's help page"
xg_window_geometry || die "no game window"

# Another window takes the focus and the top of the stack.
xmessage -title cover -geometry 300x100+50+50 "a window over the game" >/dev/null 2>&1 &
cover=$!
until_true 10 other_on_top || die "cover: the other window did not take the focus and the top"
echo "ok   cover: another window has the focus and the top (${SECONDS}s)"
second_start covered
until_true 5 game_on_top ||
  die "covered: the game's window is not the active one on top (active $(active_window), top $(top_window), game $(hex "$WIN_ID"))"
xg_game_running || die "covered: the first copy ended"
wait_screen 5 raised is_help_page "the first copy's window active and on top again, the help page in front"
kill "$cover" 2>/dev/null
wait "$cover" 2>/dev/null

# The game minimised.
xdotool windowminimize "$WIN_ID"
until_true 10 game_iconic || die "minimise: the game's window did not become an icon"
echo "ok   minimise: the game's window is an icon (${SECONDS}s)"
second_start minimised
until_true 5 game_shown_active ||
  die "minimised: the game's window is not shown and active (state $(window_state "$WIN_ID"), active $(active_window))"
wait_screen 5 restored is_help_page "the first copy's window restored and active"

xg_game_running || die "the first copy ended"
quit_with_alt_f4 5 || die "the first copy did not end after Alt+F4"
[ "$XG_GAME_RC" = 0 ] || die "the first copy ended with exit code $XG_GAME_RC"
echo "ok   the first copy ran on and ended with Alt+F4 and exit code 0"
e2e_finish

# --- a logout with two copies in one folder --------------------------------
second_gone() { ! kill -0 "$second" 2>/dev/null; }
# both_end ROUND: both copies end within 15 s with exit code 0.
both_end() {
  local round=$1 rc
  xg_wait_game_exit 15 || die "round $round: the first copy still runs 15 s after SIGTERM"
  [ "$XG_GAME_RC" = 0 ] || die "round $round: the first copy ended with exit code $XG_GAME_RC"
  rc=0
  until_true 15 second_gone ||
    die "round $round: the second copy still runs 15 s after SIGTERM"
  wait "$second" || rc=$?
  second=
  [ "$rc" = 0 ] || die "round $round: the second copy ended with exit code $rc"
}
# saves_read_back ROUND: the settings and every saved game read back.
saves_read_back() {
  local f n=0
  for f in "$base"/game/save/globals.sav "$base"/game/savep/*.sav; do
    [ -f "$f" ] || die "round $1: ${f#"$base/game/"} is missing"
    "$packtool" dump-save "$f" >/dev/null 2>"$XG_OUT/dump.err" ||
      die "round $1: ${f#"$base/game/"} does not read back: $(cat "$XG_OUT/dump.err")"
    n=$((n + 1))
  done
  [ "$n" -ge 2 ] || die "round $1: no saved game beside the settings"
  echo "ok   round $1: both copies ended with exit code 0; the $n save files read back (${SECONDS}s)"
}
# The copy in front is the active window, and its help page shows.
front_copy_on_help() {
  [ "$(xdotool getactivewindow getwindowpid 2>/dev/null)" = "$1" ] &&
    xg_shot poll 2>/dev/null && is_help_page "$XG_OUT/poll.png"
}

start_part logout
for round in $(seq "$rounds"); do
  start_game
  until_true 60 front_copy_on_help "$XG_GAME_PID" || die "round $round: the first copy's help page did not show"
  (cd "$base/game" && exec env RAINTREE_IGNORE_INSTANCE_LOCK=1 SDL_AUDIODRIVER=dummy "$game" \
    >"$XG_OUT/second.out" 2>"$XG_OUT/second.err" </dev/null) &
  second=$!
  until_true 60 front_copy_on_help "$second" || die "round $round: the second copy's help page did not show"
  grep -q "^RAINTREE_IGNORE_INSTANCE_LOCK=1: " "$XG_OUT/second.err" ||
    die "round $round: the second copy does not say that it runs past the lock"
  shot_step "round-$round" "$XG_OUT/poll.png" "two copies in one folder, both on the main window"
  kill -TERM "$XG_GAME_PID" "$second"
  both_end "$round"
  saves_read_back "$round"
done
echo "ok   every step passed; screenshots and logs in $out"
