# What the end-to-end scripts share, sourced after xgame.sh and screens.sh:
# a fresh run folder laid out like the build's, removed again at exit with
# the game and the X server, and the reporting of steps and failures.
#
#   e2e_run_folder BUILD_DIR NAME: empties $XG_OUT and makes $base (game/
#     with a link to the pack, _800 beside it) under /tmp/NAME-XXXXXX.
#   start_game: the game in $base/game (audio on the dummy driver unless set).
#   shot_step NAME IMAGE WHAT: a step that passed; its screenshot is NN-NAME.png.
#   wait_screen SECONDS NAME CHECK WHAT: polls screenshots until CHECK holds.
#   die TEXT: the failure, with the screen and the log, and exit status 1.
#   quit_with_alt_f4: Alt+F4 (it closes the topmost window) until the game
#     ends; false when it still runs after six presses.

e2e_run_folder() {
  e2e_build=$1
  rm -rf "$XG_OUT"
  mkdir -p "$XG_OUT"
  base=$(mktemp -d "/tmp/$2-XXXXXX")
  mkdir "$base/game"
  ln -s "$e2e_build/game/data.dat" "$base/game/data.dat"
  ln -s "$XG_DATA" "$base/_800"
  trap e2e_finish EXIT
}
e2e_finish() {
  xg_kill_game
  xg_stop_xvfb
  rm -rf "$base"
}
start_game() {
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xg_start_game "$base/game" "$e2e_build/game/raintree"
}
step=0
shot_step() {
  step=$((step + 1))
  local name
  name=$(printf '%02d-%s' "$step" "$1")
  cp "$2" "$XG_OUT/$name.png"
  echo "ok   $name: $3 (${SECONDS}s)"
}
die() {
  echo "FAIL $*"
  xg_shot failure 2>/dev/null && echo "     screen at the failure: $XG_OUT/failure.png"
  echo "     game log: $XG_OUT/game.err"
  exit 1
}
wait_screen() {
  local limit=$1 name=$2 check=$3 what=$4
  xg_wait_for "$limit" poll "$check" || die "$name: $what did not show within ${limit}s"
  shot_step "$name" "$XG_OUT/poll.png" "$what"
}
quit_with_alt_f4() {
  local press
  for press in 1 2 3 4 5 6; do
    xg_wait_game_exit 0 && return 0
    xg_key alt+F4
    xg_wait_game_exit 5 && return 0
  done
  return 1
}
