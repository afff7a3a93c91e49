#!/usr/bin/env bash
# Two players on one machine play in turn, by keyboard alone, on a private
# X server (Xvfb), with a screenshot at every step:
#
#   start as Manager (the settings' player); Enter closes the help page and
#   the map; Right and Enter send a drop to the tree; F2 opens the Players
#   window; Insert, the name typed ("Ben/2": a name that cannot be a file
#   name) and Enter add a player, Enter plays as them; Enter closes their
#   map and a drop goes to the tree as Ben/2; F2, Down, Enter go back to
#   Manager, whose game goes on; Alt+F4 ends the game. Both saved games are
#   read back (packtool dump-save): each holds its own name and score, and
#   savep/ holds exactly their two files.
#
#   scripts/e2e-players.sh [BUILD_DIR [OUT_DIR]]
#
# BUILD_DIR (default build) must hold the built game, its data and packtool;
# the screenshots go to OUT_DIR (default BUILD_DIR/e2e-players). Exit status
# 0 when every step passed.
set -u
here=$(dirname "$(readlink -f "$0")")
build=$(readlink -f "${1:-$here/../build}")
export XG_OUT=${2:-$build/e2e-players}
export XG_DATA=$build/_800
packtool=$build/tools/packtool/packtool
# shellcheck source=SCRIPTDIR/xgame.sh
. "$here/xgame.sh"
# shellcheck source=SCRIPTDIR/screens.sh
. "$here/screens.sh"
# shellcheck source=SCRIPTDIR/e2e-steps.sh
. "$here/e2e-steps.sh"
e2e_run_folder "$build" raintree-e2e-players

# The Players window: its title, which nothing covers.
is_players_window() { xg_matches "$1" "$XG_DATA/Interface/Players/PlayersBG.jpg" 200 10 180 70; }

columns=11  # the first level's field

# Right and Enter over the columns until the score box reads at least 1.
play_a_drop() {
  local who=$1 tries=0 now
  settled_top_rows 30 "$columns" >/dev/null || die "$who: the field did not settle"
  while :; do
    xg_key Right
    sleep 0.15
    xg_key Return
    sleep 1
    xg_shot poll
    now=$(score_digit "$XG_OUT/poll.png")
    if [ -n "$now" ] && [ "$now" -ge 1 ]; then
      shot_step "drop-$who" "$XG_OUT/poll.png" "$who: Right, Enter: a drop on the tree, the score reads $now"
      return 0
    fi
    tries=$((tries + 1))
    [ "$tries" -le 40 ] || die "$who: no drop reached the tree in $tries tries"
    if [ $((tries % columns)) = 0 ]; then
      xg_key Up
      sleep 0.15
      xg_key Return
      sleep 3
      xg_key Down
    fi
  done
}

# Reads one value of a dumped save file.
value_of() { sed -n "s/^$2=//p" "$1"; }

xg_start_xvfb || die "Xvfb did not start"
xdotool mousemove 790 590  # out of the way, and never moved again

start_game
wait_screen 30 help is_help_page "the main window with the help page over it"
xg_key Return
wait_screen 10 map is_level_map "the level map after Enter closed the help"
xg_key Return
wait_screen 10 main is_main_window "Manager's main window"
play_a_drop Manager

xg_key F2
wait_screen 20 players is_players_window "F2: the Players window (Manager's game saved and put away)"
xg_key Insert
sleep 0.3
xdotool type --delay 80 'Ben/2'
sleep 0.3
xg_shot poll
shot_step typed "$XG_OUT/poll.png" "Insert and a typed name"
xg_key Return
sleep 0.5
xg_key Return
wait_screen 20 map-ben is_level_map "Enter, Enter: Ben/2 added and playing, at their own map"
xg_key Return
wait_screen 10 main-ben is_main_window "Ben/2's main window"
play_a_drop Ben

xg_key F2
wait_screen 20 players-again is_players_window "F2: the Players window again"
xg_key Down
sleep 0.3
xg_key Return
wait_screen 20 map-manager is_level_map "Down, Enter: back to Manager, at Manager's map"
xg_key Return
wait_screen 10 main-manager is_main_window "Manager's game goes on"

quit_with_alt_f4 || die "Alt+F4: the game did not end"
[ "$XG_GAME_RC" = 0 ] || die "Alt+F4: exit code $XG_GAME_RC"
echo "ok   Alt+F4 ended the game with exit code 0"

saves=$(find "$base/game/savep" -name '*.sav' | sort)
[ "$(wc -l <<<"$saves")" = 2 ] || die "savep/ should hold two saved games, holds: $saves"
outside=$(find "$base" -newer "$base/game/data.dat" -type f -name '*.sav*' ! -path "$base/game/savep/*" ! -path "$base/game/save/*")
[ -z "$outside" ] || die "save files outside savep/: $outside"
manager=$base/game/savep/Manager.sav
ben=$(grep -v '/Manager.sav$' <<<"$saves")
case "$ben" in
  "$base"/game/savep/player-*.sav) ;;
  *) die "Ben/2's saved game is not under a made file name: $ben" ;;
esac
"$packtool" dump-save "$manager" >"$XG_OUT/Manager.txt" || die "savep/Manager.sav does not read back"
"$packtool" dump-save "$ben" >"$XG_OUT/Ben.txt" || die "$ben does not read back"
[ "$(value_of "$XG_OUT/Manager.txt" 'Player\.Name')" = Manager ] || die "Manager.sav names another player"
[ "$(value_of "$XG_OUT/Ben.txt" 'Player\.Name')" = Ben/2 ] || die "$ben does not name Ben/2"
for who in Manager Ben; do
  score=$(value_of "$XG_OUT/$who.txt" 'Game\.Score')
  sent=$(value_of "$XG_OUT/$who.txt" 'Stats\.DropsSent')
  { [ -n "$score" ] && [ "$score" -ge 1 ]; } || die "$who: Game.Score=$score, expected 1 or more"
  { [ -n "$sent" ] && [ "$sent" -ge 1 ]; } || die "$who: Stats.DropsSent=$sent, expected 1 or more"
  echo "ok   $who's own saved game: Game.Score=$score, Stats.DropsSent=$sent"
done
echo "ok   every step passed; screenshots in $XG_OUT"
