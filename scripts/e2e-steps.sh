# shellcheck shell=bash
# What the end-to-end scripts share besides xgame.sh (die, quit_with_alt_f4)
# and screens.sh, sourced after both: a fresh run folder laid out like the
# build's, removed again at exit with the game, the window manager and the
# X server, and the reporting of steps.
#
#   e2e_run_folder BUILD_DIR NAME: empties $XG_OUT and makes $base (game/
#     with a link to the pack, _800 beside it) under /tmp/NAME-XXXXXX.
#   start_game: the game in $base/game (audio on the dummy driver unless set).
#   shot_step NAME IMAGE WHAT: a step that passed; its screenshot is NN-NAME.png.
#   wait_screen SECONDS NAME CHECK WHAT: polls screenshots until CHECK holds.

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
  xg_finish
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
wait_screen() {
  local limit=$1 name=$2 check=$3 what=$4
  xg_wait_for "$limit" poll "$check" || die "$name: $what did not show within ${limit}s"
  shot_step "$name" "$XG_OUT/poll.png" "$what"
}
