#!/usr/bin/env bash
# The ways the game ends before its first window, run against the real binary
# in an empty run folder each:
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
  "no audio device|SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver|yes|0|stderr|Warning: unable to initialize audio: |Video info"
  "no video subsystem|SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy|yes|1|stdout|Unable to initialize SDL (windib): |Video info"
  "no pictures anywhere|SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy|no|255|stderr|. Please reinstall.|Exit. Ok."
)

for row in "${cases[@]}"; do
  IFS='|' read -r name envs loose code stream expected absent <<<"$row"
  base=$(mktemp -d /tmp/raintree-exit-XXXXXX)
  mkdir "$base/run"
  [ "$loose" = yes ] && ln -s "$data" "$base/_800"
  # shellcheck disable=SC2086
  (cd "$base/run" && env $envs "$game" >"$base/stdout" 2>"$base/stderr" </dev/null)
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
# A termination signal (Ctrl+C, kill, the desktop logging out) ends the
# running game like any other program; it must not be swallowed as a window
# quit request, which the game does not act on. The signal goes once the
# video system is up (the log's video block is written).
base=$(mktemp -d /tmp/raintree-exit-XXXXXX)
mkdir "$base/run"
ln -s "$data" "$base/_800"
(cd "$base/run" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$game" >"$base/stdout" 2>"$base/stderr" </dev/null) &
pid=$!
for _ in $(seq 300); do
  grep -q "Video info" "$base/stderr" 2>/dev/null && break
  sleep 0.1
done
kill -TERM "$pid"
wait "$pid"
rc=$?
if [ "$rc" = 143 ]; then
  echo "ok   SIGTERM ends the running game (exit $rc)"
else
  echo "FAIL SIGTERM: exit code $rc, expected 143 (killed by the signal)"
  failures=$((failures + 1))
fi
rm -rf "$base"
exit $failures
