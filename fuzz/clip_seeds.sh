#!/usr/bin/env bash
# Writes a small seed corpus for fuzz_clip_load into the folder given: real
# pictures and masks of the kinds the game loads (JPEG, GIF, TGA with alpha,
# BMP, PNG), each in the target's input layout (3 bytes, mask, picture), so a
# long run starts from inputs that decode. Needs ImageMagick's convert.
set -euo pipefail
out=${1:?usage: clip_seeds.sh OUTPUT_FOLDER}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# seed NAME FLAGS FRAMES PICTURE [MASK]: the mask is padded to whole 16-byte units.
seed() {
  local name=$1 flags=$2 frames=$3 picture=$4 mask=${5:-}
  local units=0
  if [ -n "$mask" ]; then
    local size
    size=$(stat -c %s "$mask")
    units=$(( (size + 15) / 16 ))
    [ "$units" -le 255 ] || { echo "mask $mask too large for a seed" >&2; exit 1; }
  fi
  {
    printf '%b' "\\x$(printf %02x "$flags")\\x$(printf %02x "$frames")\\x$(printf %02x "$units")"
    if [ -n "$mask" ]; then
      cat "$mask"
      head -c $(( units * 16 - $(stat -c %s "$mask") )) /dev/zero
    fi
    cat "$picture"
  } > "$out/$name"
}

convert -size 12x4 gradient:red-blue "$tmp/strip.jpg"
convert -size 12x4 gradient:white-black -colorspace Gray "$tmp/mask.gif"
convert -size 12x4 gradient:white-black -colorspace Gray -depth 8 "$tmp/mask.tga"
convert -size 8x3 xc:none -fill 'rgba(200,40,40,0.5)' -draw 'rectangle 1,0 5,2' "$tmp/alpha.tga"
convert -size 9x2 gradient:green-yellow "$tmp/strip.gif"
convert -size 6x5 gradient:yellow-navy "$tmp/strip.bmp"
convert -size 4x4 gradient:black-white "$tmp/strip.png"

# Flags: 1 picture named .tga, 2 with a mask, 4 mask named .tga, 8 keep the alpha mask.
seed jpg-gif-mask-3-frames 10 3 "$tmp/strip.jpg" "$tmp/mask.gif"
seed jpg-tga-mask 14 1 "$tmp/strip.jpg" "$tmp/mask.tga"
seed tga-alpha-2-frames 9 2 "$tmp/alpha.tga"
seed gif-3-frames 0 3 "$tmp/strip.gif"
seed bmp-1-frame 0 1 "$tmp/strip.bmp"
seed png-4-frames 0 4 "$tmp/strip.png"
