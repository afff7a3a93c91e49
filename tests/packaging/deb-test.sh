#!/usr/bin/env bash
# The Debian package, unpacked into a scratch folder (dpkg-deb -x, nothing is
# installed on the system): the files lie where Debian puts a game, the
# package depends on exactly the packages of the libraries the game links,
# and the unpacked launcher starts the game on a private X server, through
# the loading screen to the main window, with the player's files in a
# scratch XDG_DATA_HOME; Alt+F4 ends it and leaves the settings and the
# saved game there.
#   deb-test.sh DEB DATA_DIR [SHOTS_DIR]
# DATA_DIR is the loose generated data of a build (build/_800), for the
# reference pictures. Screenshots go to SHOTS_DIR when given (kept), else to
# the scratch folder (removed after a pass).
set -u
deb=$(readlink -f "$1")
data_dir=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=SCRIPTDIR/../../scripts/xgame.sh
. "$here/../../scripts/xgame.sh"
# shellcheck source=SCRIPTDIR/../../scripts/screens.sh
. "$here/../../scripts/screens.sh"

tmp=$(mktemp -d /tmp/raintree-deb-XXXXXX)
export XG_OUT=${3:-$tmp/shots} XG_DATA=$data_dir
mkdir -p "$XG_OUT"
trap 'xg_finish_scratch "$tmp"' EXIT

root=$tmp/root
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x $deb"; exit 1; }

# --- where the files are ---------------------------------------------------
launcher=$root/usr/games/raintree-arcus
game=$root/usr/lib/games/raintree-arcus/raintree
for f in "$launcher" "$game"; do
  { [ -f "$f" ] && [ -x "$f" ]; } || fail "${f#"$root"} is not a program in the package"
done
for f in usr/share/games/raintree-arcus/data.dat usr/share/applications/example.raintree_arcus.Game.desktop \
         usr/share/metainfo/example.raintree_arcus.Game.metainfo.xml usr/share/man/man6/raintree-arcus.6.gz \
         usr/share/doc/raintree-arcus/copyright; do
  [ -f "$root/$f" ] || fail "/$f missing"
done
# The menu entry and the metadata carry every catalog's texts.
while read -r code; do
  case $code in '' | '#'*) continue ;; esac
  grep -q "^Comment\[$code\]=" "$root/usr/share/applications/example.raintree_arcus.Game.desktop" \
    || fail "the packaged desktop entry has no $code comment"
  grep -q "<summary xml:lang=\"$code\">" "$root/usr/share/metainfo/example.raintree_arcus.Game.metainfo.xml" \
    || fail "the packaged metadata has no $code summary"
done <"$here/../../po/LINGUAS"
for size in 48 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/raintree-arcus.png
  got=$(identify -format '%wx%h' "$icon" 2>/dev/null)
  [ "$got" = "${size}x${size}" ] || fail "icon ${icon#"$root"} is '$got', expected ${size}x${size}"
done
# Nothing outside the packaged folders, and no program on the user's PATH but the launcher.
strays=$(cd "$root" && find . -mindepth 1 \( -type f -o -type l \) \
  ! -path './usr/games/raintree-arcus' ! -path './usr/lib/games/raintree-arcus/*' \
  ! -path './usr/share/*')
[ -z "$strays" ] || fail "files outside the game's folders: $strays"

# --- dependencies: exactly the packages of the linked libraries -------------
# The Depends field as names: one line per clause, its alternatives separated
# by spaces, versions and architecture qualifiers dropped.
depends=$(dpkg-deb -f "$deb" Depends)
clauses=$(printf '%s\n' "$depends" | tr ',' '\n' \
  | sed -e 's/([^)]*)//g' -e 's/\[[^]]*\]//g' -e 's/:[a-z0-9]*//g' -e 's/|/ /g' \
  | awk 'NF { $1 = $1; print }')
[ -n "$clauses" ] || fail "the package has no Depends"

# The package that owns a library file on this system (usr-merged or not).
owner_of() {
  local path=$1 p
  for p in "$path" "/usr$path" "$(readlink -f "$path")"; do
    dpkg -S "$p" 2>/dev/null | grep -v '^diversion' | head -n 1 | sed -e 's/: .*//' -e 's/:[a-z0-9]*//g' \
      | tr ',' '\n' | awk 'NF { print $1 }' | grep . && return 0
  done
  return 1
}
# A package's name and the names it provides.
names_of() {
  echo "$1"
  dpkg-query -W -f='${Provides}\n' "$1" 2>/dev/null | tr ',' '\n' | sed -e 's/([^)]*)//g' \
    | awk 'NF { print $1 }'
}

needed=$(objdump -p "$game" | awk '$1 == "NEEDED" { print $2 }')
[ -n "$needed" ] || fail "objdump found no libraries the game needs"
ldd_out=$(ldd "$game")
if grep -q "not found" <<<"$ldd_out"; then fail "libraries not found: $(grep "not found" <<<"$ldd_out")"; fi
# SDL2 itself, never the SDL 1.2 interface or a layer that provides it.
grep -q "libSDL2-2.0.so" <<<"$ldd_out" || fail "the game does not link libSDL2: $ldd_out"
if grep -qE "libSDL-1\.2|libSDL_(image|mixer)-1\.2" <<<"$ldd_out"; then
  fail "the game still links the SDL 1.2 interface: $(grep -E 'libSDL(_[a-z]+)?-1' <<<"$ldd_out")"
fi
satisfiable=""   # every name a Depends clause may use
for soname in $needed; do
  path=$(awk -v s="$soname" '$1 == s && $2 == "=>" { print $3 }' <<<"$ldd_out")
  owners=""
  [ -n "$path" ] && owners=$(owner_of "$path")
  if [ -z "$owners" ]; then
    fail "no package owns $soname (${path:-not resolved})"
    continue
  fi
  covered=no
  for owner in $owners; do
    for name in $(names_of "$owner"); do
      satisfiable="$satisfiable $name"
      if tr ' ' '\n' <<<"$clauses" | grep -qxF -- "$name"; then covered=yes; fi
    done
  done
  [ "$covered" = yes ] || fail "$soname ($owners) is not in Depends: $depends"
done
while IFS= read -r clause; do
  [ -n "$clause" ] || continue
  needed_clause=no
  for alt in $clause; do
    for name in $satisfiable; do [ "$alt" = "$name" ] && needed_clause=yes; done
  done
  [ "$needed_clause" = yes ] || fail "Depends on '$clause', which no linked library needs"
done <<<"$clauses"

# --- the unpacked launcher on a private X server ---------------------------
run=$tmp/xdg/raintree-arcus
xg_start_xvfb || { fail "Xvfb"; exit 1; }
XDG_DATA_HOME=$tmp/xdg SDL_AUDIODRIVER=dummy xg_start_game "$tmp" "$launcher"

xg_wait_for 60 deb-loading is_loading_screen || fail "the loading screen did not show"
# Through the help page and the level map, which open by themselves.
if screens_to_main_window 60; then
  xg_shot deb-main
else
  fail "the main window did not come up"
fi

# Alt+F4 closes the topmost window each time; the main window last.
fail_unless_alt_f4_quits 3

# The launcher names the pack to the game and writes nothing into the run folder.
{ [ ! -e "$run/data.dat" ] && [ ! -L "$run/data.dat" ]; } \
  || fail "the launcher put a data.dat into the run folder"
[ -f "$run/save/globals.sav" ] || fail "no settings saved in $run/save"
[ -f "$run/savep/Manager.sav" ] || fail "no saved game in $run/savep"
grep -q "^Exit. Ok.$" "$XG_OUT/game.err" || fail "no exit banner"

if [ "$XG_FAILURES" = 0 ]; then
  echo "ok   the unpacked package: layout, Depends ($depends), the launcher to the main window"
fi
exit "$XG_FAILURES"
