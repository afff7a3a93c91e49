#!/usr/bin/env bash
# Runs every shot tool (mainshots, windowshots, gameshots, objectshots,
# treeshots, fieldshots) of two builds headless and compares their pictures
# byte for byte. Each tool draws on the game's 800 x 600 32-bit surface with
# fixed seeds of the game's random sequences, so two builds that draw alike
# give identical files.
#
# Usage: scripts/shots-compare.sh BUILD_A BUILD_B OUT_DIR
# Prints one line per picture that differs (with the number of differing
# pixels) and a summary; exit status 1 when any picture differs or is
# missing from one side.
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: $0 BUILD_A BUILD_B OUT_DIR" >&2; exit 2; }
a=$(readlink -f "$1")
b=$(readlink -f "$2")
mkdir -p "$3"
out=$(readlink -f "$3")  # the tools run in scratch folders: a relative path would point into them
tools=(mainshots windowshots gameshots objectshots treeshots fieldshots)

shoot() {
  local build=$1 dest=$2 tool
  for tool in "${tools[@]}"; do
    mkdir -p "$dest/$tool"
    # Each tool runs in a scratch copy of the run folder: the saves stay out
    # of the build.
    local run
    run=$(mktemp -d)
    mkdir "$run/game"
    ln -s "$build/game/data.dat" "$run/game/data.dat"
    ln -s "$build/_800" "$run/_800"
    (cd "$run/game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
      "$build/tools/$tool/$tool" "$dest/$tool" >"$dest/$tool.log" 2>&1) ||
      echo "$tool of $build failed; see $dest/$tool.log" >&2
    rm -rf "$run"
  done
}

rm -rf "$out"
mkdir -p "$out/a" "$out/b"
shoot "$a" "$out/a" &
shoot "$b" "$out/b"
wait

same=0
differ=0
while IFS= read -r -d '' file; do
  rel=${file#"$out/a/"}
  if [ ! -f "$out/b/$rel" ]; then
    echo "missing in $b: $rel"
    differ=$((differ + 1))
  elif cmp -s "$file" "$out/b/$rel"; then
    same=$((same + 1))
  else
    pixels=$(compare -metric AE "$file" "$out/b/$rel" null: 2>&1 || true)
    echo "differs: $rel ($pixels pixels)"
    differ=$((differ + 1))
  fi
done < <(find "$out/a" -name '*.png' -print0 | sort -z)
while IFS= read -r -d '' file; do
  rel=${file#"$out/b/"}
  [ -f "$out/a/$rel" ] || { echo "missing in $a: $rel"; differ=$((differ + 1)); }
done < <(find "$out/b" -name '*.png' -print0 | sort -z)
echo "shots: $same identical, $differ different or missing"
[ "$differ" -eq 0 ]
