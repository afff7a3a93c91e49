#!/usr/bin/env bash
# What the real game costs while the player thinks: the main window in play
# with a settled, idle field and nothing touched, on a private X server
# (Xvfb of the given desktop size, 24 bits) with openbox in its default
# configuration.
#
#   bench/idle-cost.sh [--seconds N] [--desktop WxH] [--mode window|fullscreen]
#                      [--frame-cost MINUTES] BUILD_DIR [BUILD_DIR2 ...]
#
# Each BUILD_DIR holds game/raintree, game/data.dat and _800 (a build folder).
# Every build runs in a fresh folder laid out like its build, with a fresh X
# server, window manager and settings (full screen, the default; --mode
# window presses F4 on the help page), audio on the dummy driver. The help
# page and the level map are closed, the drops fall and settle, 3 s more,
# then N seconds (default 30) are measured from /proc:
#   process %  utime+stime of the whole process (all threads), % of one core
#   main %     the same for the main thread alone (/proc/PID/task/PID/stat)
#   wakeups/s  the main thread's voluntary + involuntary context switches
#   Xvfb %     the X server's share: what the game hands to it to draw
#   peak MiB   the game's peak resident memory at the end (VmHWM)
# With --frame-cost, after each measurement the build's bench/bench_frame_cost
# runs MINUTES simulated minutes of the demonstration full screen on the same
# X server (the game closed first), and its frame p99 (CPU per frame, as a
# share of the 20 ms frame) joins the line.
# Several builds (and --mode given twice) run one after the other in the same
# invocation, so one table compares them; each line also shows the load
# average just before its measurement. Screenshots of the desktop at the
# start and the end of every measurement and the logs stay in the folder
# named at the end.
set -u
here=$(dirname "$(readlink -f "$0")")
usage="usage: bench/idle-cost.sh [--seconds N] [--desktop WxH] [--mode window|fullscreen] [--frame-cost MINUTES] BUILD_DIR [BUILD_DIR2 ...]"
seconds=30 desktop=800x600 modes=() builds=() frame_minutes=
while [ $# -gt 0 ]; do
  case $1 in
  --seconds) seconds=${2:?$usage} && shift 2 ;;
  --desktop) desktop=${2:?$usage} && shift 2 ;;
  --mode) modes+=("${2:?$usage}") && shift 2 ;;
  --frame-cost) frame_minutes=${2:?$usage} && shift 2 ;;
  -*) echo "$usage" >&2 && exit 2 ;;
  *) builds+=("$(readlink -f "$1")") && shift ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || { echo "$usage" >&2; exit 2; }
[ ${#modes[@]} -gt 0 ] || modes=(fullscreen)
for mode in "${modes[@]}"; do
  case $mode in window | fullscreen) ;; *) echo "$usage" >&2 && exit 2 ;; esac
done
[[ $desktop =~ ^[0-9]+x[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }
for build in "${builds[@]}"; do
  if ! [ -x "$build/game/raintree" ] || ! [ -f "$build/game/data.dat" ] || ! [ -d "$build/_800" ]; then
    echo "$build: no game/raintree, game/data.dat or _800" >&2
    exit 2
  fi
  if [ -n "$frame_minutes" ] && ! [ -x "$build/bench/bench_frame_cost" ]; then
    echo "$build: no bench/bench_frame_cost" >&2
    exit 2
  fi
done

export XG_SCREEN=${desktop}x24
# shellcheck source=SCRIPTDIR/../scripts/xgame.sh
. "$here/../scripts/xgame.sh"
# shellcheck source=SCRIPTDIR/../scripts/screens.sh
. "$here/../scripts/screens.sh"

# The checks and clicks of screens.sh are in the game's 800 x 600 pixels.
# On a larger desktop the picture is scaled: letterboxed in the middle of the
# full screen, or the window at a whole-number scale. xg_shot reads the
# picture back at 800 x 600 and xg_click aims at the desktop point over the
# game's pixel, so screens_to_main_window works on any desktop.
xg_shot() {
  xg_picture_geometry || return 1
  local filter=-sample
  [ $((PIC_W % 800)) = 0 ] || filter=-resize
  import -display "$DISPLAY" -window root png:- 2>/dev/null |
    convert - -crop "${PIC_W}x${PIC_H}+${PIC_X}+${PIC_Y}" +repage $filter 800x600! "$XG_OUT/$1.png"
}
xg_click() {
  local p x y
  p=$(xg_to_desktop "$1" "$2") || return 1
  read -r x y <<<"$p"
  xdotool mousemove --sync "$x" "$y" click 1
}
# The game logs the window's scale when it first opens the window; openbox
# calls a frameless window that covers the desktop full screen, so that is
# asked only on a larger desktop.
in_window() {
  grep -q '^Window scale:' "$XG_OUT/game.err" || return 1
  [ "$desktop" = 800x600 ] ||
    { xg_window_geometry && ! xprop -id "$WIN_ID" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
}

# utime+stime in clock ticks from a stat file (the name in brackets may hold
# spaces, so the fields are counted after its closing bracket).
cpu_ticks() {
  local stat f
  stat=$(<"$1") || return 1
  read -r -a f <<<"${stat##*) }"
  echo $((f[11] + f[12]))
}
# counters PID: the process's and the main thread's CPU ticks and the main
# thread's context switches, on one line.
counters() {
  local p m w
  p=$(cpu_ticks "/proc/$1/stat") && m=$(cpu_ticks "/proc/$1/task/$1/stat") &&
    w=$(awk '/^(non)?voluntary_ctxt_switches:/ { n += $2 } END { print n }' "/proc/$1/task/$1/status") &&
    echo "$p $m $w"
}

out=$(mktemp -d /tmp/idle-cost-XXXXXX)
run=
finish() {
  xg_finish
  [ -z "$run" ] || rm -rf "$run"
  run=
}
trap finish EXIT
say() { echo "$*" >&2; }

# measure BUILD MODE: one run; its table line in $line, false when it failed.
measure() {
  local build=$1 mode=$2
  export XG_DATA=$build/_800 XG_OUT
  XG_OUT=$out/$(printf '%02d' "$count")-$mode
  mkdir -p "$XG_OUT"
  run=$(mktemp -d /tmp/idle-cost-run-XXXXXX)
  mkdir "$run/game"
  ln -s "$build/game/data.dat" "$run/game/data.dat"
  ln -s "$XG_DATA" "$run/_800"
  xg_start_xvfb || return 1
  xg_start_openbox "$run/home"
  SDL_AUDIODRIVER=dummy xg_start_game "$run/game" "$build/game/raintree"
  if [ "$mode" = window ]; then
    # F4 on the help page: the mode change takes the focus away for a moment,
    # which would pause a game in play.
    xg_wait_for 120 to-main is_help_page || { say "the help page did not show"; return 1; }
    xg_key F4
    for _ in $(seq 60); do
      in_window && break
      sleep 0.5
    done
    in_window || { say "F4 did not open the window"; return 1; }
  fi
  screens_to_main_window 120 || { say "the main window did not show"; return 1; }
  # The pointer out of the way, the first level's drops settled, 3 s more.
  xdotool mousemove "${desktop%x*}" "${desktop#*x}"
  settled_top_rows 60 11 >/dev/null || say "the drops did not settle; measuring anyway"
  sleep 3

  import -display "$DISPLAY" -window root "$XG_OUT/start.png"
  local pid=$XG_GAME_PID load t0 t1 p0 p1 m0 m1 w0 w1 x0 x1
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  t0=$(date +%s%N)
  read -r p0 m0 w0 < <(counters "$pid") && x0=$(cpu_ticks "/proc/$XG_XVFB_PID/stat") || return 1
  sleep "$seconds"
  read -r p1 m1 w1 < <(counters "$pid") || { say "the game ended while measured"; return 1; }
  x1=$(cpu_ticks "/proc/$XG_XVFB_PID/stat")
  t1=$(date +%s%N)
  local hwm
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  import -display "$DISPLAY" -window root "$XG_OUT/end.png"
  local p99=-
  if [ -n "$frame_minutes" ]; then
    xg_kill_game
    # The bench moves to its own run folder; its log goes to standard error.
    p99=$(SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$build/bench/bench_frame_cost" "$frame_minutes" \
      2>"$XG_OUT/frame_cost.err" | tee "$XG_OUT/frame_cost.txt" |
      sed -n 's/^  frame p99 = \([0-9.]*\) %.*/\1/p')
    [ -n "$p99" ] || p99=failed
  fi
  line=$(awk -v hz="$(getconf CLK_TCK)" -v t=$(((t1 - t0) / 1000000)) -v p=$((p1 - p0)) -v m=$((m1 - m0)) \
    -v w=$((w1 - w0)) -v x=$((x1 - x0)) -v mode="$mode" -v desk="$desktop" -v load="$load" -v b="$build" \
    -v hwm="${hwm:-0}" -v p99="$p99" \
    'BEGIN { s = t / 1000; printf "%-10s %-9s %9.2f %7.2f %9.1f %6.2f %8.1f %7s  %-14s %s",
      mode, desk, 100 * p / hz / s, 100 * m / hz / s, w / s, 100 * x / hz / s, hwm / 1024, p99, load, b }')
}

rows=()
count=0
for mode in "${modes[@]}"; do
  for build in "${builds[@]}"; do
    count=$((count + 1))
    say "== $build, $mode, ${desktop}: ${seconds} s"
    if measure "$build" "$mode"; then
      rows+=("$line")
    else
      [ -n "$XG_GAME_PID" ] && xg_wait_game_exit 0 && say "the game had ended with exit code $XG_GAME_RC"
      rows+=("$(printf '%-10s %-9s %9s %7s %9s %6s %8s %7s  %-14s %s' "$mode" "$desktop" failed - - - - - - "$build")")
    fi
    finish
  done
done
printf '%-10s %-9s %9s %7s %9s %6s %8s %7s  %-14s %s\n' mode desktop process% main% wakeups/s Xvfb% "peak MiB" \
  "p99 %" "load 1/5/15" build
printf '%s\n' "${rows[@]}"
echo "screenshots (start.png, end.png) and logs: $out"
