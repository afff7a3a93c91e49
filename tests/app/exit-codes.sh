#!/usr/bin/env bash
# The ways the game ends before its first window, and how a running game ends
# on a stop signal, run against the real binary in an empty run folder each:
#   exit-codes.sh RAINTREE_BINARY DATA_DIR
# DATA_DIR is the loose generated data (build/_800); a case that needs it gets
# it as ../_800 beside its run folder.
set -u
game=$1
data=$2
failures=0

# name | environment | loose data (yes/no) | exit code | stream | expected text | text that must be absent
# (a missing picture is fatal with exit(-1), seen by the shell as 255)
cases=(
  "no video subsystem|SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy|yes|1|stdout|Unable to initialize SDL video: |Video info"
  "no pictures anywhere|SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy|no|255|stderr|. Please reinstall.|Exit. Ok."
)

for row in "${cases[@]}"; do
  IFS='|' read -r name envs loose code stream expected absent <<<"$row"
  base=$(mktemp -d /tmp/raintree-exit-XXXXXX)
  mkdir "$base/run"
  [ "$loose" = yes ] && ln -s "$data" "$base/_800"
  read -ra env_list <<<"$envs"
  (cd "$base/run" && env "${env_list[@]}" "$game" >"$base/stdout" 2>"$base/stderr" </dev/null)
  rc=$?
  ok=1
  [ "$rc" = "$code" ] || { echo "FAIL $name: exit code $rc, expected $code"; ok=0; }
  grep -qF -- "$expected" "$base/$stream" || { echo "FAIL $name: \"$expected\" not on $stream"; ok=0; }
  if grep -qF -- "$absent" "$base/stdout" "$base/stderr"; then
    echo "FAIL $name: \"$absent\" was written"; ok=0
  fi
  if [ $ok = 1 ]; then
    echo "ok   $name (exit $rc)"
  else
    failures=$((failures + 1))
    echo "--- stdout"; tail -5 "$base/stdout"; echo "--- stderr"; tail -5 "$base/stderr"
  fi
  rm -rf "$base"
done
# start_game ENV...: the game in a fresh run folder with the loose data, in
# the background; waits until its video block is in the log (the signal
# handlers are in place long before). Sets base and pid.
start_game() {
  base=$(mktemp -d /tmp/raintree-exit-XXXXXX)
  mkdir "$base/run"
  ln -s "$data" "$base/_800"
  (cd "$base/run" && exec env "$@" "$game" >"$base/stdout" 2>"$base/stderr" </dev/null) &
  pid=$!
  for _ in $(seq 300); do
    grep -q "Video info" "$base/stderr" 2>/dev/null && break
    sleep 0.1
  done
}
check() {  # check CONDITION-EXIT-STATUS NAME: counts a failure and shows the log
  if [ "$1" = 0 ]; then
    echo "ok   $2"
  else
    echo "FAIL $2"; echo "--- stderr"; tail -8 "$base/stderr"
    failures=$((failures + 1))
  fi
}

# No audio device: the game plays on silently; the warning is in the log.
# A termination signal (a logout, kill, Ctrl+C) then closes it as the
# player's own quit does: settings written, exit banner, exit code 0.
start_game SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver
sleep 3
kill -0 "$pid" 2>/dev/null
check $? "no audio device: the game is still running 3 s after its video started"
grep -qF "Warning: unable to initialize audio: " "$base/stderr"
check $? "no audio device: the warning is in the log"
kill -TERM "$pid"
wait "$pid"
rc=$?
[ "$rc" = 0 ] && grep -q '^Exit. Ok.$' "$base/stderr" && [ -s "$base/run/save/globals.sav" ]
check $? "SIGTERM closes the game with exit code 0 (was $rc), the exit banner and the settings saved"
rm -rf "$base"

# SIGHUP (the terminal or session went away) and SIGINT (Ctrl+C) do the same.
for sig in HUP INT; do
  start_game SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  kill -"$sig" "$pid"
  wait "$pid"
  rc=$?
  [ "$rc" = 0 ] && grep -q '^Exit. Ok.$' "$base/stderr"
  check $? "SIG$sig closes the game with exit code 0 (was $rc)"
  rm -rf "$base"
done

# A second signal while the game closes ends it at once, by that signal
# (a different one: the same signal sent twice before the first is handled
# arrives only once; of two pending, the lower number is handled first, so
# the process dies of SIGTERM, 143, or of SIGINT, 130).
start_game SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
kill -TERM "$pid"; kill -INT "$pid"
wait "$pid"
rc=$?
{ [ "$rc" = 130 ] || [ "$rc" = 143 ]; } && ! grep -q '^Exit. Ok.$' "$base/stderr"
check $? "a second signal during the close ends the game at once (exit $rc)"
rm -rf "$base"
exit $failures
