#!/usr/bin/env bash
# The desktop install into a temporary prefix: the files land where the
# desktop looks for them, the .desktop file and the AppStream metadata pass
# their validators, and the installed launcher starts the game from data.dat
# alone (no loose ../_800 folder anywhere) in the user's data folder, where a
# normal Alt+F4 exit leaves the settings and the saved game.
#   install-test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(readlink -f "$1")
source_dir=$(readlink -f "$2")
# shellcheck source=SCRIPTDIR/../../scripts/xgame.sh
. "$source_dir/scripts/xgame.sh"
# shellcheck source=SCRIPTDIR/../../scripts/screens.sh
. "$source_dir/scripts/screens.sh"

tmp=$(mktemp -d /tmp/raintree-install-XXXXXX)
export XG_OUT=$tmp/shots XG_DATA=$build/_800
mkdir -p "$XG_OUT"
trap 'xg_finish_scratch "$tmp"' EXIT

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { fail "cmake --install"; exit 1; }

for f in bin/raintree-arcus libexec/raintree-arcus/raintree; do
  [ -x "$prefix/$f" ] || fail "$f is not an installed program"
done
app_id=example.raintree_arcus.Game
desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
for f in share/raintree-arcus/data.dat "${desktop#"$prefix/"}" "${metainfo#"$prefix/"}"; do
  [ -f "$prefix/$f" ] || fail "$f missing"
done
for size in 48 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/raintree-arcus.png
  got=$(identify -format '%wx%h' "$icon" 2>/dev/null)
  [ "$got" = "${size}x${size}" ] || fail "icon $icon is '$got', expected ${size}x${size}"
done
# The validators: any warning or error fails (desktop-file-validate prints
# its warnings but exits 0 on them; appstreamcli's infos and hints pass).
if ! desktop-file-validate "$desktop" >"$tmp/desktop.log" 2>&1 || [ -s "$tmp/desktop.log" ]; then
  fail "desktop-file-validate"; cat "$tmp/desktop.log"
fi
if ! appstreamcli validate --no-net "$metainfo" >"$tmp/appstreamcli.log" 2>&1 \
   || grep -qE '^[EW]: ' "$tmp/appstreamcli.log"; then
  fail "appstreamcli validate"; cat "$tmp/appstreamcli.log"
fi
appstream-util validate-relax --nonet "$metainfo" >"$tmp/appstream.log" \
  || { fail "appstream-util validate-relax"; cat "$tmp/appstream.log"; }
# The metadata names itself and the menu entry by the id their file names carry.
{ grep -q "<id>$app_id</id>" "$metainfo" \
    && grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"; } \
  || fail "the metadata's id or launchable is not $app_id"
grep -q '^Exec=raintree-arcus$' "$desktop" || fail "Exec line"
# Both carry every catalog's texts; the game's name stays as it is.
while read -r code; do
  case $code in '' | '#'*) continue ;; esac
  grep -q "^Comment\[$code\]=" "$desktop" || fail "the desktop entry has no $code comment"
  grep -q "<summary xml:lang=\"$code\">" "$metainfo" || fail "the metadata has no $code summary"
done <"$source_dir/po/LINGUAS"
if grep -q '^Name\[' "$desktop"; then fail "the desktop entry translates the game's name"; fi

# The installed game, started as the desktop would: through the launcher,
# from some other folder, with a data folder of its own.
run=$tmp/xdg/raintree-arcus
xg_start_xvfb || { fail "Xvfb"; exit 1; }
XDG_DATA_HOME=$tmp/xdg SDL_AUDIODRIVER=dummy xg_start_game "$tmp" "$prefix/bin/raintree-arcus"

xg_wait_for 60 loading is_loading_screen || fail "the loading screen did not show"
xg_wait_for 60 help is_help_page || fail "the main window with its help page did not show"

# Alt+F4 closes the topmost window each time; the main window last.
fail_unless_alt_f4_quits 3

[ "$(readlink "$run/data.dat")" -ef "$prefix/share/raintree-arcus/data.dat" ] \
  || fail "data.dat in the run folder is not a link to the installed pack"
[ -f "$run/save/globals.sav" ] || fail "no settings saved in $run/save"
[ -f "$run/savep/Manager.sav" ] || fail "no saved game in $run/savep"
{ [ ! -e "$tmp/xdg/_800" ] && [ ! -e "$tmp/_800" ]; } || fail "a loose _800 folder exists"
if grep -n "_800" "$XG_OUT/game.out" "$XG_OUT/game.err"; then
  fail "the game looked for loose files"
fi
grep -q "^Exit. Ok.$" "$XG_OUT/game.err" || fail "no exit banner"

if [ "$XG_FAILURES" = 0 ]; then echo "ok   install, validators, launcher and a start from data.dat alone"; fi
exit "$XG_FAILURES"
