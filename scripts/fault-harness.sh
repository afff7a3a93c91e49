#!/usr/bin/env bash
# The real game against damaged and hostile files, headless, one run folder
# per case:
#   fault-harness.sh [--full] [--binary PATH] [--jobs N] [--seed N]
#                    [--limit SECONDS] [--keep DIR] [--only REGEX]
#                    [--kills N | --kills-only] BUILD_DIR
# BUILD_DIR holds game/raintree, game/data.dat, _800/ and tools/packtool.
# --keep keeps every run folder under DIR; --only runs the cases whose names
# match REGEX (to repeat a failure). --binary runs another build of the game (the sanitizer build) on the same
# data. Without --full a fast subset runs (the test suite's); --full adds
# hundreds of cut points, changed bytes, zeroed ranges and hostile saves.
#
# Each run works in its own folder laid out as the build's (game/ with
# data.dat, save/ and savep/; _800/ beside it) and starts with a valid
# settings file and saved game unless the case replaces them. A run passes
# when it
#   - ends by itself with exit status 0, 1 or 255, or is still running when
#     its time is up (the harness then sends SIGTERM, and SIGKILL after a
#     grace: a run that needs the SIGKILL has hung);
#   - never ends by a signal of its own, never reports a sanitizer finding;
#   - leaves every save file that was valid before it still readable
#     (packtool dump-save).
# A run's time is up RAINTREE_AFTER_GAME seconds after the main window read
# the saved game (its access time changes), or at --limit (30 s); a run
# that burnt more than 15 s of CPU by then without reaching the main window
# loops for ever (a failure; on a busy machine a slow start is not one).
#
# Then the kill runs (--kills N of them; by default 100 with --full, 5 with
# --kills-only, none in the fast set; up to
# 25 at once, as they mostly wait; --kills-only runs nothing else), each on a
# private X server (Xvfb, xdotool): the game restores the saved game, a
# player closes the level map and plays by keyboard, and the game is killed
# with SIGKILL at a moment drawn from the seed (61 to 130 s into play; 1 to
# 150 s with --full). A kill run passes when every save is still readable and
# the saved game lost at most a minute of play: its play time (the tips'
# clock, which runs with every tick of play) is at most 60 s (plus 5 s for
# the start) behind the time the game had played.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
fixtures=$here/../tests/app/fault-saves
full=0
binary=""
jobs=2
seed=1
limit=30
keep=""
only=""
kills=""
kills_only=0
after_game=${RAINTREE_AFTER_GAME:-2}
grace=10
spin_cpu=15
while [ $# -gt 1 ]; do
  case $1 in
    --full) full=1; shift ;;
    --binary) binary=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --kills-only) kills_only=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# = 1 ] || { sed -n '2,10p' "$0" >&2; exit 2; }
# The test suite runs the fast set and the kill runs as two tests, side by side.
if [ -z "$kills" ]; then
  if [ $full = 1 ]; then kills=100; elif [ $kills_only = 1 ]; then kills=5; else kills=0; fi
fi
build=$(cd "$1" && pwd)
game=${binary:-$build/game/raintree}
pack=$build/game/data.dat
data=$build/_800
packtool=$build/tools/packtool/packtool
for f in "$game" "$pack" "$packtool" "$data/ver.txt" "$fixtures/globals.txt" "$fixtures/player.txt"; do
  [ -e "$f" ] || { echo "missing $f" >&2; exit 2; }
done
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
version=$(cat "$data/ver.txt")

if [ -n "$keep" ]; then
  mkdir -p "$keep"; work=$(cd "$keep" && pwd)
else
  work=$(mktemp -d /tmp/raintree-faults-XXXXXX)
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/packs" "$work/results"
pack_size=$(stat -c %s "$pack")
dir_len=$(od -An -tu4 -N4 "$pack" | tr -d ' ')
entries_at=$((12 + dir_len))

# --- byte tools (deterministic: every draw comes from the seed) -----------

# N bytes drawn from seed s.
random_bytes() { LC_ALL=C awk -v n="$1" -v s="$2" 'BEGIN{srand(s); for(i=0;i<n;i++) printf "%c", int(rand()*256)}'; }

# The byte at offset off of file f changed to another value.
flip_byte() {
  local f=$1 off=$2 delta=$3 old
  old=$(od -An -tu1 -j "$off" -N1 "$f" | tr -d ' ')
  printf '%b' "\\0$(printf '%03o' $(((old ^ delta) & 255)))" |
    dd of="$f" bs=1 seek="$off" conv=notrunc status=none
}

# len zero bytes over file f from offset off.
zero_range() {
  dd if=/dev/zero of="$1" bs=65536 seek="$2" count="$3" oflag=seek_bytes iflag=count_bytes \
    conv=notrunc status=none
}

# A copy of the loose data with some files damaged by the named function,
# packed into packs/NAME.dat.
make_pack() {
  local name=$1 damage=$2 dir=$work/packs/$1
  cp -rL "$data" "$dir"
  (cd "$dir" && $damage)
  "$packtool" build "$work/packs/$name.dat" "$dir" >/dev/null || { echo "cannot pack $name" >&2; exit 2; }
  rm -rf "$dir"
}

# Each track of the playlist damaged another way: cut, overwritten with
# noise, its header zeroed.
damage_music() {
  local i=0 f size
  for f in music/*; do
    size=$(stat -c %s "$f")
    case $((i % 3)) in
      0) truncate -s $((size / 2)) "$f" ;;
      1) random_bytes "$size" $((seed + i)) >"$f" ;;
      2) zero_range "$f" 0 64 ;;
    esac
    i=$((i + 1))
  done
}
# Two sound effects: one noise, one cut short; one empty.
damage_sound() {
  local size
  size=$(stat -c %s Wav/ClickBt.ogg)
  random_bytes "$size" "$seed" >Wav/ClickBt.ogg
  truncate -s 100 Wav/Rain.ogg
  : >Wav/Tips.ogg
}
# A picture of the loading window cut to half: fatal.
damage_picture_cut() { truncate -s $(($(stat -c %s Interface/LogoIntro.jpg) / 2)) Interface/LogoIntro.jpg; }
# Noise in the middle of every picture of the play field (the file stays whole).
damage_picture_noise() {
  local f size i=0
  for f in Game/*; do
    size=$(stat -c %s "$f")
    random_bytes 256 $((seed + i)) | dd of="$f" bs=1 seek=$((size / 2)) conv=notrunc status=none
    i=$((i + 1))
  done
}
# One more entry at the end of the directory's order; the pack is then cut
# inside it, so its record points past the end of the file.
damage_past_end() { mkdir -p zzz && random_bytes 65536 "$seed" >zzz/extra.bin; }

# --- what a case puts into its run folder ---------------------------------
# Each runs in the case's game/ folder.

pack_intact() { ln -s "$pack" data.dat; }
pack_none() { :; }
pack_empty() { : >data.dat; }
pack_cut() { head -c "$1" "$pack" >data.dat; }
pack_flip() { cp "$pack" data.dat && flip_byte data.dat "$1" "$2"; }
pack_zero() { cp "$pack" data.dat && zero_range data.dat "$1" "$2"; }
pack_variant() { ln -s "$work/packs/$1.dat" data.dat; }
pack_variant_cut() { head -c $(($(stat -c %s "$work/packs/$1.dat") - $2)) "$work/packs/$1.dat" >data.dat; }

# The valid fixture with every number in the values replaced: "max", "min",
# "overflow", or "random" (a seeded draw of hostile numbers and words per number).
hostile_lines() {
  LC_ALL=C awk -v how="$2" -v s="$3" '
    BEGIN { srand(s); n = split("-1 0 7 255 65536 -999999999 2147483647 -2147483648 99999999999999999999 1e300 nan x", pick, " ") }
    {
      eq = index($0, "="); key = substr($0, 1, eq); value = substr($0, eq + 1); out = ""
      while (match(value, /-?[0-9]+/)) {
        if (how == "max") r = "2147483647"
        else if (how == "min") r = "-2147483648"
        else if (how == "overflow") r = "99999999999999999999"
        else r = pick[int(rand() * n) + 1]
        out = out substr(value, 1, RSTART - 1) r; value = substr(value, RSTART + RLENGTH)
      }
      print key out value
    }' "$1"
}

globals_write() { "$packtool" write-save save/globals.sav >/dev/null; }
player_write() { "$packtool" write-save savep/Manager.sav >/dev/null; }
globals_hostile() { hostile_lines "$fixtures/globals.txt" "$1" "${2:-$seed}" | sed 's/^Globals\.ver=.*/Globals.ver='"$version"'/' | globals_write; }
player_hostile() { hostile_lines "$fixtures/player.txt" "$1" "${2:-$seed}" | player_write; }
# The settings with the player name given (escaped as dump-save prints it).
globals_name() {
  local name=${1-}
  sed 's/^Globals\.PlayerName=.*/Globals.PlayerName='"${name//\\/\\\\}"'/' "$fixtures/globals.txt" | globals_write
}
globals_other_version() { sed 's/^Globals\.ver=.*/Globals.ver=9.9/;s/=1$/=0/' "$fixtures/globals.txt" | globals_write; }
# A player whose valid name leads to the file the rest of the case damages.
globals_named_player() { globals_name Zed; }
# The fixture followed by n keys the game does not know.
unknown_keys() { cat "$1"; awk -v n="$2" -v p="$3" 'BEGIN { for (i = 1; i <= n; i++) printf "%sUnknown%d=%d\n", p, i, i }'; }
globals_unknown_keys() { unknown_keys "$fixtures/globals.txt" "$1" Globals. | globals_write; }
player_unknown_keys() { unknown_keys "$fixtures/player.txt" "$1" Game. | player_write; }
globals_bytes() { random_bytes "$1" "$2" >save/globals.sav; }
player_bytes() { random_bytes "$1" "$2" >"savep/${3:-Manager}.sav"; }
globals_cut() { truncate -s "$1" save/globals.sav; }
player_cut() { truncate -s "$1" savep/Manager.sav; }
# Saving cannot work: the folders are files, or both files are folders that
# hold something (no rename can replace them, not even as root).
save_folder_is_file() { rm -rf save savep && : >save && : >savep; }
save_unwritable() {
  rm -f save/globals.sav savep/Manager.sav
  mkdir save/globals.sav savep/Manager.sav && : >save/globals.sav/keep && : >savep/Manager.sav/keep
}
player_is_folder() { rm -f savep/Manager.sav && mkdir savep/Manager.sav; }

# --- the cases -------------------------------------------------------------
# "name|step;step;..." (steps are the functions above with their arguments).
cases=()
add() { cases+=("$1|$2"); }

# The seeded draws of this run: bash's generator, seeded, and read only in
# this shell (a subshell would reseed it), so draw sets $drawn.
RANDOM=$seed
draw() { drawn=$(((RANDOM << 15 | RANDOM) % $1)); }

add "pack intact" "pack_intact"
add "pack missing, loose files" "pack_none"
add "pack empty" "pack_empty"
add "pack cut in the header (6 bytes)" "pack_cut 6"
add "pack cut in the directory" "pack_cut $((12 + dir_len / 2))"
add "pack cut at 3000000 bytes" "pack_cut 3000000"
add "pack one byte short" "pack_cut $((pack_size - 1))"
add "pack header and directory start zeroed" "pack_zero 0 4096"
add "pack record past the end" "pack_variant_cut past_end 32768"
add "pack music damaged" "pack_variant music"
add "pack sound effects damaged" "pack_variant sound"
for i in $(seq 4); do
  draw "$pack_size"; off=$drawn
  add "pack byte $off changed" "pack_flip $off $((RANDOM % 255 + 1))"
done
add "settings random bytes" "globals_bytes 700 $seed"
add "settings hostile numbers (max)" "globals_hostile max"
add "settings player name ../" "globals_name '..\\x2f..\\x2fsave\\x2fglobals'"
add "saved game random bytes" "player_bytes 8689 $seed"
add "saved game hostile numbers (drawn)" "player_hostile random"
add "save folders are files" "save_folder_is_file"
add "saves cannot be written" "save_unwritable"

if [ $full = 1 ]; then
  # Cut points: every byte of the header, through the directory, just past
  # it, then spread over the entries.
  for n in 0 1 2 3 4 5 7 8 9 10 11 12 13 $((entries_at - 1)) "$entries_at" $((entries_at + 1)) $((pack_size - 2)); do
    add "pack cut at $n" "pack_cut $n"
  done
  for i in $(seq 1 15); do add "pack cut at $((12 + dir_len * i / 16))" "pack_cut $((12 + dir_len * i / 16))"; done
  for i in $(seq 1 40); do add "pack cut at $((pack_size * i / 41))" "pack_cut $((pack_size * i / 41))"; done
  for i in $(seq 20); do
    draw "$pack_size"; off=$drawn; draw 200000; len=$((1 + drawn))
    add "pack $len bytes zeroed at $off" "pack_zero $off $len"
  done
  add "pack directory zeroed" "pack_zero 12 $dir_len"
  add "pack 64 KiB zeroed in the middle" "pack_zero $((pack_size / 2)) 65536"
  add "pack picture cut" "pack_variant picture_cut"
  add "pack pictures with noise" "pack_variant picture_noise"
  add "settings hostile numbers (drawn)" "globals_hostile random"
  add "settings player name of 10000 bytes" "globals_name $(printf 'N%.0s' $(seq 10000))"
  add "saved game cut" "player_cut 4000"
  add "saved game hostile numbers (min)" "player_hostile min"
  add "pack record past the end, cut further" "pack_variant_cut past_end 65000"
  for n in 1 100 4000 65536; do
    add "settings random bytes ($n)" "globals_bytes $n $((seed + n))"
    add "saved game random bytes ($n)" "player_bytes $n $((seed + n))"
  done
  for n in 1 8 16 100 300; do add "settings cut at $n" "globals_cut $n"; done
  for n in 1 8 16 100 1000 8000; do add "saved game cut at $n" "player_cut $n"; done
  for how in min overflow; do add "settings hostile numbers ($how)" "globals_hostile $how"; done
  for how in max overflow; do add "saved game hostile numbers ($how)" "player_hostile $how"; done
  for i in $(seq 40); do
    add "settings hostile numbers (draw $i)" "globals_hostile random $((seed * 1000 + i))"
    add "saved game hostile numbers (draw $i)" "player_hostile random $((seed * 1000 + i))"
  done
  add "settings player name with control bytes" "globals_name 'a\\x01\\x1b[2J\\x7fb'"
  add "settings player name .." "globals_name .."
  add "settings player name empty" "globals_name "
  add "settings player name absolute" "globals_name '\\x2fetc\\x2fpasswd'"
  add "settings of another version" "globals_other_version"
  add "settings with 200000 unknown keys" "globals_unknown_keys 200000"
  add "saved game with 200000 unknown keys" "player_unknown_keys 200000"
  add "named player's saved game random bytes" "globals_named_player;player_bytes 3000 $seed Zed"
  add "named player's saved game missing" "globals_named_player"
  add "saved game is a folder" "player_is_folder"
  add "saved game empty" "player_cut 0"
  add "settings empty" "globals_cut 0"
  # Last, so that a run stopped early has done every other kind of case.
  # Changed bytes: the header and directory get their share, the rest across the file.
  for i in $(seq 60); do
    draw "$entries_at"; off=$drawn
    add "pack byte $off changed" "pack_flip $off $((RANDOM % 255 + 1))"
  done
  for i in $(seq 440); do
    draw "$pack_size"; off=$drawn
    add "pack byte $off changed" "pack_flip $off $((RANDOM % 255 + 1))"
  done
fi

if [ $kills_only = 1 ]; then
  cases=()
elif [ -n "$only" ]; then
  kept=()
  for c in "${cases[@]}"; do [[ ${c%%|*} =~ $only ]] && kept+=("$c"); done
  cases=("${kept[@]}")
fi

# --- running ---------------------------------------------------------------

# The save files in the run folder that packtool reads now.
readable_saves() {
  local f
  for f in save/globals.sav savep/*.sav; do
    [ -f "$f" ] && "$packtool" dump-save "$f" >/dev/null 2>&1 && echo "$f"
  done
}

# When the saved games of run folder dir were last read ("" when there are none).
saves_read_at() { stat -c %X "$1"/game/savep/*.sav 2>/dev/null | tr '\n' ' '; }

# Runs case number i; writes "outcome|verdict|name|detail" to results/i.
run_case() {
  local i=$1 name=${2%%|*} steps=${2#*|} dir=$work/c$1 step rc outcome verdict detail=""
  mkdir -p "$dir/game/save" "$dir/game/savep"
  ln -s "$data" "$dir/_800"
  (
    cd "$dir/game" || exit 1
    "$packtool" write-save save/globals.sav <"$fixtures/globals.txt" >/dev/null &&
      "$packtool" write-save savep/Manager.sav <"$fixtures/player.txt" >/dev/null || exit 1
    # Every case runs on the intact pack unless it brings its own.
    [[ $steps == *pack_* ]] || steps="pack_intact;$steps"
    IFS=';' read -ra list <<<"$steps"
    for step in "${list[@]}"; do
      eval "$step" || exit 1
    done
    readable_saves >../valid-before
    # The main window's read of the saved game marks the end of the start.
    touch -a -d '2 days ago' savep/*.sav 2>/dev/null
    true
  ) || { echo "setup|FAIL|$name|the case could not be set up" >"$work/results/$i"; return; }

  local stamp t0 pid
  stamp=$(saves_read_at "$dir")
  t0=$(date +%s)
  (
    cd "$dir/game" && exec env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:exitcode=86}" \
      LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/../tools/testkit/lsan.supp}" \
      UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:exitcode=87}" \
      "$game" >../stdout 2>../stderr </dev/null
  ) &
  pid=$!
  outcome=""
  while :; do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"; rc=$?; outcome="exit $rc"; break
    fi
    local now=$(($(date +%s) - t0))
    local done_at=$limit
    if [ -n "$stamp" ] && [ "$(saves_read_at "$dir")" != "$stamp" ]; then
      [ -z "${read_at:-}" ] && read_at=$now
      done_at=$((read_at + after_game))
    fi
    if [ "$now" -ge "$done_at" ]; then
      cpu=$(awk '{print int(($14 + $15) / 100)}' "/proc/$pid/stat" 2>/dev/null)
      kill -TERM "$pid" 2>/dev/null
      local waited=0
      while kill -0 "$pid" 2>/dev/null && [ $waited -lt $((grace * 10)) ]; do sleep 0.1; waited=$((waited + 1)); done
      if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null; wait "$pid"; outcome="hung"
      else
        wait "$pid"; rc=$?; outcome="running"
        # The game may close itself on SIGTERM (status 0), die of it, or
        # have reached one of its own ends just then.
        case $rc in 0 | 1 | 143 | 255) ;; *) outcome="exit $rc after SIGTERM" ;; esac
        # A saved game that was never read: the start did not reach the main
        # window. On a busy machine that is slowness; a start that burnt
        # more than spin_cpu seconds of CPU meanwhile loops for ever.
        if [ "$outcome" = running ] && [ -n "$stamp" ] && [ -z "${read_at:-}" ]; then
          outcome="running, main window not reached"
          [ "${cpu:-0}" -gt "$spin_cpu" ] && outcome="spinning"
        fi
      fi
      break
    fi
    sleep 0.2
  done
  unset read_at

  verdict=ok
  case $outcome in
    "exit 0" | "exit 1" | "exit 255" | running*) ;;
    spinning) verdict=FAIL; detail="more than $spin_cpu s of CPU without reaching the main window" ;;
    *) verdict=FAIL; detail="ended with $outcome" ;;
  esac
  if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$dir/stderr"; then
    verdict=FAIL; detail="$detail sanitizer finding"
  fi
  local f
  while read -r f; do
    [ -n "$f" ] || continue
    if ! "$packtool" dump-save "$dir/game/$f" >/dev/null 2>&1; then
      verdict=FAIL; detail="$detail $f no longer readable"
    fi
  done <"$dir/valid-before"
  echo "$outcome|$verdict|$name|$detail" >"$work/results/$i"
  if [ $verdict = FAIL ]; then
    { echo "--- $name: $detail"; tail -n 8 "$dir/stderr"; } >"$work/results/$i.log"
  fi
  [ -n "$keep" ] || rm -rf "$dir"
}

echo "fault harness: ${#cases[@]} runs, seed $seed, $jobs at a time, binary $game"
t_start=$(date +%s)
for variant in music sound picture_cut picture_noise past_end; do
  [[ " ${cases[*]} " =~ pack_variant(_cut)?\ ${variant}[\ \;\|] ]] && make_pack "$variant" "damage_$variant"
done
echo "fault harness: damaged packs made in $(($(date +%s) - t_start)) s"

i=0
for c in "${cases[@]}"; do
  i=$((i + 1))
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_case "$i" "$c" &
done
wait

failures=0
declare -A tally
for i in $(seq "${#cases[@]}"); do
  IFS='|' read -r outcome verdict name detail <"$work/results/$i"
  tally[$outcome]=$((${tally[$outcome]:-0} + 1))
  if [ "$verdict" != ok ]; then
    failures=$((failures + 1))
    echo "FAIL $name:$detail"
    [ -f "$work/results/$i.log" ] && cat "$work/results/$i.log"
  elif [ -n "${VERBOSE:-}" ]; then
    echo "ok   $name ($outcome)"
  fi
done
elapsed=$(($(date +%s) - t_start))
summary=""
for o in "${!tally[@]}"; do summary="$summary, $o: ${tally[$o]}"; done
echo "fault harness: ${#cases[@]} runs in ${elapsed} s${summary}; $failures failed"

# --- kill -9 in play ---------------------------------------------------------

# The value of key in the save file f ("" when it cannot be read).
save_value() { "$packtool" dump-save "$1" 2>/dev/null | sed -n "s/^$2=//p" | head -n 1; }

# Kill run i, on a private X server of its own: the game restores the saved
# game, a player closes the level map and plays by keyboard (Enter sends the
# ringed drop, Right moves the ring, Up and Enter click the cloud, Enter goes
# on from the end screens), and after delay seconds the game is killed.
# Writes "verdict|lost ms|detail" to results/kill-i.
kill_run() {
  local i=$1 delay=$2 dir=$work/k$1 pid xpid display start_ms now_ms played_ms saved_ms before_ms lost
  local verdict=ok detail="" f stamp waited=0 n=0
  mkdir -p "$dir/game/save" "$dir/game/savep"
  ln -s "$data" "$dir/_800"
  ln -s "$pack" "$dir/game/data.dat"
  # The help page would pause the game: it stays closed.
  sed 's/^Globals\.DontShowBeginHelp=.*/Globals.DontShowBeginHelp=1/;s/^Globals\.ver=.*/Globals.ver='"$version"'/' \
    "$fixtures/globals.txt" | (cd "$dir/game" && "$packtool" write-save save/globals.sav >/dev/null)
  (cd "$dir/game" && "$packtool" write-save savep/Manager.sav <"$fixtures/player.txt" >/dev/null)
  before_ms=$(save_value "$dir/game/savep/Manager.sav" Game.Tips.Time)
  touch -a -d '2 days ago' "$dir"/game/savep/*.sav
  stamp=$(saves_read_at "$dir")
  Xvfb -displayfd 9 -screen 0 800x600x24 -nolisten tcp 9>"$dir/display" 2>/dev/null &
  xpid=$!
  while [ ! -s "$dir/display" ] && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  display=:$(tr -d '\n' <"$dir/display")
  (
    cd "$dir/game" && exec env DISPLAY="$display" SDL_AUDIODRIVER=dummy \
      ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" "$game" >../stdout 2>../stderr </dev/null
  ) &
  pid=$!
  waited=0
  while [ "$(saves_read_at "$dir")" = "$stamp" ] && kill -0 "$pid" 2>/dev/null && [ $waited -lt $((limit * 10)) ]; do
    sleep 0.1; waited=$((waited + 1))
  done
  start_ms=$(date +%s%3N)
  if ! kill -0 "$pid" 2>/dev/null || [ "$(saves_read_at "$dir")" = "$stamp" ]; then
    kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; kill "$xpid"; wait "$xpid" 2>/dev/null
    echo "FAIL|0|the game ended or did not read the saved game within $limit s" >"$work/results/kill-$i"
    return
  fi
  while [ $(($(date +%s%3N) - start_ms)) -lt $((delay * 1000)) ]; do
    if [ $((n % 10)) = 9 ]; then
      DISPLAY=$display xdotool key --delay 60 Up Return Down >/dev/null 2>&1
    else
      DISPLAY=$display xdotool key --delay 60 Return Right Return >/dev/null 2>&1
    fi
    n=$((n + 1))
    sleep 0.5
  done
  now_ms=$(date +%s%3N)
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null
  played_ms=$((now_ms - start_ms))
  for f in "$dir"/game/save/globals.sav "$dir"/game/savep/Manager.sav; do
    "$packtool" dump-save "$f" >/dev/null 2>&1 || { verdict=FAIL; detail="$detail ${f#"$dir"/game/} not readable"; }
  done
  # The tips' clock stops while the level map is up, so the wall time
  # played overstates the play and the loss measured is an upper bound.
  saved_ms=$(save_value "$dir/game/savep/Manager.sav" Game.Tips.Time)
  lost=$((before_ms + played_ms - ${saved_ms:-0}))
  if [ -z "$saved_ms" ] || [ "$lost" -gt 65000 ]; then
    verdict=FAIL
    detail="$detail killed after ${played_ms} ms, the save had played ${saved_ms:-nothing} of $((before_ms + played_ms)) ms"
  fi
  detail="$detail (level $(save_value "$dir/game/savep/Manager.sav" Game.CurrentRound), score $(save_value "$dir/game/savep/Manager.sav" Game.Score))"
  echo "$verdict|$lost|$detail" >"$work/results/kill-$i"
  if [ $verdict = FAIL ]; then
    { echo "--- kill run $i: $detail"; tail -n 8 "$dir/stderr"; } >"$work/results/kill-$i.log"
  fi
  [ -n "$keep" ] || rm -rf "$dir"
}

kill_failures=0
if [ "$kills" -gt 0 ]; then
  t_kills=$(date +%s)
  for i in $(seq "$kills"); do
    if [ $full = 1 ]; then draw 150; delay=$((1 + drawn)); else draw 70; delay=$((61 + drawn)); fi
    # At most 25 at once: a hundred games starting together would slow
    # each other's start, not what is measured.
    while [ "$(jobs -rp | wc -l)" -ge 25 ]; do wait -n; done
    kill_run "$i" "$delay" &
  done
  wait
  worst=0
  for i in $(seq "$kills"); do
    IFS='|' read -r verdict lost detail <"$work/results/kill-$i"
    [ "$lost" -gt "$worst" ] && worst=$lost
    if [ "$verdict" != ok ]; then
      kill_failures=$((kill_failures + 1))
      echo "FAIL kill run $i:$detail"
      [ -f "$work/results/kill-$i.log" ] && cat "$work/results/kill-$i.log"
    fi
  done
  if [ -n "${VERBOSE:-}" ]; then
    for i in $(seq "$kills"); do echo "kill run $i: $(cat "$work/results/kill-$i")"; done
  fi
  echo "fault harness: $kills kill runs in $(($(date +%s) - t_kills)) s; most play lost ${worst} ms; $kill_failures failed"
fi
[ $failures = 0 ] && [ $kill_failures = 0 ]
