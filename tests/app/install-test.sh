#!/usr/bin/env bash
# The desktop install into a temporary prefix: the files land where the
# desktop looks for them, the .desktop file and the AppStream metadata pass
# their validators, and the installed launcher starts the game from the
# installed pack alone (no loose ../_800 folder anywhere) in the user's data
# folder, where a normal Alt+F4 exit leaves the settings and the saved game.
# The launcher writes nothing there itself: that folder made read-only, or
# holding a data.dat of the player's (a cut copy, a folder), starts the game
# all the same. What stops the launcher, or keeps the game from saving, is
# told on the desktop (a notification, else a dialog) and on standard error.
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

# The desktop's notification and dialog programs, stood in for: each writes
# the words it was asked to show into $tmp/shown.<program>. The stand-in
# notify-send fails when FAKE_NOTIFY_RC says so, as one without a
# notification service does; there is no zenity, so the dialog is xmessage.
fakes=$tmp/fakes
mkdir -p "$fakes"
for program in notify-send xmessage; do
  cat >"$fakes/$program" <<EOF
#!/bin/sh
printf '%s\\n' "\$*" >>"$tmp/shown.$program"
[ "$program" != notify-send ] || exit "\${FAKE_NOTIFY_RC:-0}"
EOF
  chmod +x "$fakes/$program"
done
desktop_path=$fakes:$PATH
launcher=$prefix/bin/raintree-arcus
pack=$prefix/share/raintree-arcus/data.dat

# The installed game, started as the desktop would: through the launcher,
# from some other folder, with a data folder of its own.
run=$tmp/xdg/raintree-arcus
xg_start_xvfb || { fail "Xvfb"; exit 1; }
PATH=$desktop_path XDG_DATA_HOME=$tmp/xdg SDL_AUDIODRIVER=dummy xg_start_game "$tmp" "$launcher"

xg_wait_for 60 loading is_loading_screen || fail "the loading screen did not show"
xg_wait_for 60 help is_help_page || fail "the main window with its help page did not show"

# Alt+F4 closes the topmost window each time; the main window last.
fail_unless_alt_f4_quits 3

{ [ ! -e "$run/data.dat" ] && [ ! -L "$run/data.dat" ]; } \
  || fail "the launcher put a data.dat into the run folder"
[ -f "$run/save/globals.sav" ] || fail "no settings saved in $run/save"
[ -f "$run/savep/Manager.sav" ] || fail "no saved game in $run/savep"
{ [ ! -e "$tmp/xdg/_800" ] && [ ! -e "$tmp/_800" ]; } || fail "a loose _800 folder exists"
if grep -n "_800" "$XG_OUT/game.out" "$XG_OUT/game.err"; then
  fail "the game looked for loose files"
fi
grep -q "^Exit. Ok.$" "$XG_OUT/game.err" || fail "no exit banner"
if [ -e "$tmp/shown.notify-send" ] || [ -e "$tmp/shown.xmessage" ]; then
  fail "a normal start showed a message: $(cat "$tmp"/shown.* 2>/dev/null)"
fi

# starts_and_ends NAME: the game the launcher started shows its help page
# (every picture from the installed pack: there is no loose data), and a
# logout's SIGTERM then ends it with exit code 0.
starts_and_ends() {
  if ! xg_wait_for 60 "$1" is_help_page; then
    fail "$1: the game did not reach its help page"
    tail -n 5 "$XG_OUT/game.out" "$XG_OUT/game.err"
    xg_kill_game
    return
  fi
  kill -TERM "$XG_GAME_PID"
  if ! xg_wait_game_exit 10; then
    fail "$1: the game still runs 10 s after SIGTERM"
    xg_kill_game
  elif [ "$XG_GAME_RC" != 0 ]; then
    fail "$1: exit code $XG_GAME_RC"
  fi
  if grep -q "Please reinstall" "$XG_OUT/game.out" "$XG_OUT/game.err"; then
    fail "$1: the game asked to be reinstalled"
  fi
}

# That run folder, holding the game just saved, read-only: a read-only bind
# mount in a mount namespace of the game's own, so that not even root can
# write there. The game starts from the installed pack, and the player is
# told that nothing will be kept.
rm -f "$tmp"/shown.*
# shellcheck disable=SC2016  # the inner shell expands its arguments
read_only='mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"'
if unshare -m sh -c "$read_only" sh "$run" true 2>/dev/null; then
  PATH=$desktop_path XDG_DATA_HOME=$tmp/xdg SDL_AUDIODRIVER=dummy xg_start_game "$tmp" \
    unshare -m sh -c "$read_only" sh "$run" "$launcher"
  starts_and_ends read-only
  grep -q "^raintree-arcus: $run/save cannot be written: Raintree Arcus starts" "$XG_OUT/game.err" \
    || fail "read-only: the launcher did not say that nothing can be kept"
  grep -qF "cannot be written" "$tmp/shown.notify-send" 2>/dev/null \
    || fail "read-only: the warning did not reach the desktop"
else
  echo "skip the read-only run folder: no read-only bind mount (unshare -m) on this machine"
fi

# A data.dat of the player's in the run folder, a cut copy of the pack or a
# folder: the game reads the installed pack all the same, and the launcher
# leaves that data.dat as it found it.
for kind in cut-copy folder; do
  rm -rf "$run/data.dat"
  if [ "$kind" = folder ]; then
    mkdir "$run/data.dat"
  else
    head -c 4096 "$pack" >"$run/data.dat"
  fi
  PATH=$desktop_path XDG_DATA_HOME=$tmp/xdg SDL_AUDIODRIVER=dummy xg_start_game "$tmp" "$launcher"
  starts_and_ends "data.dat-$kind"
  { [ "$kind" = folder ] && [ -d "$run/data.dat" ]; } \
    || { [ "$kind" = cut-copy ] && [ "$(stat -c %s "$run/data.dat")" = 4096 ]; } \
    || fail "data.dat-$kind: the launcher changed the player's data.dat"
done
rm -rf "$run/data.dat"

# What keeps the launcher from starting the game reaches the player both on
# standard error and on the desktop: the notification, or where that fails,
# the dialog.
# name | XDG_DATA_HOME | FAKE_NOTIFY_RC | the program that shows it | words
: >"$tmp/blocker"
mkdir -p "$tmp/xdg-file"
: >"$tmp/xdg-file/raintree-arcus"
cases=(
  "data home is a file|$tmp/blocker|0|notify-send|the folder $tmp/blocker/raintree-arcus for its settings and saved games cannot be made (Not a directory)"
  "run folder is a file|$tmp/xdg-file|0|notify-send|$tmp/xdg-file/raintree-arcus, where it keeps its settings and saved games, is a file, not a folder"
  "no notification service|$tmp/blocker|1|xmessage|cannot be made (Not a directory)"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name data_home notify_rc program words <<<"$row"
  rm -f "$tmp"/shown.*
  PATH=$desktop_path XDG_DATA_HOME=$data_home FAKE_NOTIFY_RC=$notify_rc \
    "$launcher" >"$tmp/launcher.out" 2>"$tmp/launcher.err" </dev/null
  rc=$?
  [ "$rc" = 1 ] || fail "$name: the launcher ended with $rc, not 1"
  { grep -qF -- "raintree-arcus: Raintree Arcus cannot start: " "$tmp/launcher.err" \
      && grep -qF -- "$words" "$tmp/launcher.err"; } \
    || fail "$name: standard error does not say '$words': $(cat "$tmp/launcher.err")"
  grep -qF -- "$words" "$tmp/shown.$program" 2>/dev/null \
    || fail "$name: $program did not show '$words' (shown: $(cat "$tmp"/shown.* 2>/dev/null))"
done

if [ "$XG_FAILURES" = 0 ]; then
  echo "ok   install, validators; the launcher starts the game from the installed pack (also in a read-only run folder and beside a data.dat of the player's), and tells its errors on the desktop"
fi
exit "$XG_FAILURES"
