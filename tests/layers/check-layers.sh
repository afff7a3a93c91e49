#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer above its own.
# The layers, lowest first; a layer may include its own headers and those of
# the layers before it in this list.
set -euo pipefail
src=${1:-$(dirname "$0")/../../src}
layers=(platform resources engine content game windows app)

rank() {
  local i
  for i in "${!layers[@]}"; do
    if [ "${layers[$i]}" = "$1" ]; then
      echo "$i"
      return
    fi
  done
  echo -1
}

status=0
cd "$src"
while IFS= read -r file; do
  own=${file%%/*}
  own_rank=$(rank "$own")
  if [ "$own_rank" -lt 0 ]; then
    echo "$file: not inside a layer folder (${layers[*]})"
    status=1
    continue
  fi
  while IFS= read -r line; do
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$line")
    target=${header%%/*}
    [ "$target" = "$header" ] && continue  # a header beside the file
    target_rank=$(rank "$target")
    if [ "$target_rank" -lt 0 ]; then
      echo "$file: includes \"$header\", which is in no layer"
      status=1
    elif [ "$target_rank" -gt "$own_rank" ]; then
      echo "$file: includes \"$header\" of the higher layer '$target'"
      status=1
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort)

# The model of play (game/model, the library raintree_gamerules) sits below
# the rest of the game: it builds and is tested without clips, SDL or the
# engine. It includes its own headers, the layers below the engine, the
# level and sound tables, and the game's figures (game/GameConstants.h,
# constants only).
while IFS= read -r file; do
  while IFS= read -r line; do
    if grep -Eq '#[[:space:]]*include[[:space:]]*<SDL' <<<"$line"; then
      echo "$file: the rules include the SDL header in: $line"
      status=1
      continue
    fi
    grep -Eq '#[[:space:]]*include[[:space:]]*"' <<<"$line" || continue
    header=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$line")
    case "$header" in
    game/model/* | platform/* | resources/* | content/LevelTable.h | content/SoundTable.h | game/GameConstants.h) ;;
    *)
      echo "$file: the rules include \"$header\", above the rules"
      status=1
      ;;
    esac
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find game/model -name '*.h' -o -name '*.cpp' 2>/dev/null | sort)

if [ "$status" -eq 0 ]; then
  echo "layers: no upward include in $(find . -name '*.h' -o -name '*.cpp' | wc -l) files"
fi
exit "$status"
