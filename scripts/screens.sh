# shellcheck shell=bash
# What the game's screens look like and where a player clicks on them, for
# run.sh, the end-to-end scripts and the install and package tests. Each is_*
# check takes a screenshot (800 x 600, the game at 0, 0) and compares a region
# that nothing moves over with the game's own generated picture (XG_DATA =
# build/_800). Needs scripts/xgame.sh.
# shellcheck disable=SC2034  # the positions are read by the scripts that source this file

# Centres of the buttons: the clip table's positions plus half of one frame.
DEMO_BUTTON_X=752;    DEMO_BUTTON_Y=378     # demo.jpg, 85 x 34 at (710, 361)
OPTIONS_BUTTON_X=739; OPTIONS_BUTTON_Y=340  # options.jpg, 112 x 34 at (683, 323)
MAP_OK_X=558;         MAP_OK_Y=522          # the level map's OK, 84 x 36 at (516, 504)
# The options window (400 x 500) is centred in the play area (15, 0, 570, 600):
# at (100, 50); its Cancel button (110 x 36) at (185, 444) inside it.
OPTIONS_CANCEL_X=340; OPTIONS_CANCEL_Y=512

# The field: 45 x 35 cells, rows from y = 210, 10 or 11 columns centred in the
# 570-pixel play area; the score box at (163, 550), its digits on the plate
# in its lower part, below the field.
FIELD_TOP=210; CELL_W=45; CELL_H=35; FIELD_ROWS=10
SCORE_X=185; SCORE_Y=562; SCORE_W=36; SCORE_H=28

is_loading_screen() { xg_matches "$1" "$XG_DATA/Interface/Intro/introBG.jpg" 300 260 300 180; }
is_help_page() { xg_matches "$1" "$XG_DATA/Interface/Help/helpBG.jpg" 200 120 400 300; }
is_level_map() { xg_matches "$1" "$XG_DATA/Interface/Map/map_bg.jpg" 520 410 240 90; }
is_options_window() { xg_matches "$1" "$XG_DATA/Interface/Options/BG.jpg" 110 60 380 50 10 10; }
# The right end of the bottom panel shows while no full-screen window covers
# the main window.
is_main_frame() { xg_matches "$1" "$XG_DATA/Interface/MainWindow/bg_0_524.jpg" 620 540 70 50 620 16; }
is_main_window() { is_main_frame "$1" && ! is_options_window "$1"; }

# screens_to_main_window SECONDS: closes what opens by itself over the main
# window (the help page with Enter, the level map with its OK button) until
# the main window shows alone.
screens_to_main_window() {
  local limit=$1 start now
  start=$(date +%s)
  while :; do
    xg_shot to-main
    local shot=$XG_OUT/to-main.png
    if is_help_page "$shot"; then
      xg_key Return
    elif is_level_map "$shot"; then
      xg_click "$MAP_OK_X" "$MAP_OK_Y"
    elif is_main_window "$shot"; then
      return 0
    fi
    xg_game_running || return 1
    now=$(date +%s)
    [ $((now - start)) -lt "$limit" ] || return 1
    sleep 0.5
  done
}

# field_columns: 11 or 10, from the level's left edge (the field is centred).
field_origin_x() { echo $(((570 - CELL_W * $1) / 2)); }

# top_rows IMAGE COLUMNS: the row of the highest drop in every column of a
# field of COLUMNS, as one line (" 2 3 2 ..."; -1 for an empty column). A
# cell holds a drop when the middle of its body is a strong colour (mean HSB
# saturation above 0.25): drops are vivid, the sky behind them pale.
top_rows() {
  local image=$1 columns=$2
  local x0 w=$((CELL_W * columns)) h=$((CELL_H * FIELD_ROWS))
  x0=$(field_origin_x "$columns")
  convert "$image" -crop "${w}x${h}+${x0}+${FIELD_TOP}" +repage -crop "${CELL_W}x${CELL_H}" +repage \
    -crop 28x16+8+12 +repage -colorspace HSB -channel G -separate -format '%[fx:mean]\n' info: |
    awk -v cols="$columns" '
      { cell = NR - 1; r = int(cell / cols); c = cell % cols
        if (!(c in top) && $1 > 0.25) top[c] = r }
      END { line = ""; for (c = 0; c < cols; c++) line = line " " ((c in top) ? top[c] : -1); print line }'
}

# settled_top_rows SECONDS COLUMNS [SHOT]: waits until the drops falling
# from the cloud have settled (the top drop of every column stays where it
# is for three looks in a row; the game then waits a second before the
# player's turn) and prints top_rows of $XG_OUT/poll.png. False when they
# have not within about SECONDS. SHOT (default xg_shot) takes the 800 x 600
# picture: a script that scales it back from a larger screen passes its own.
settled_top_rows() {
  local limit=$1 columns=$2 shot=${3:-xg_shot} previous="" same=0 rows="" _
  for _ in $(seq $((limit * 2))); do
    "$shot" poll
    rows=$(top_rows "$XG_OUT/poll.png" "$columns")
    if [ "$rows" = "$previous" ] && ! grep -q -- '-1' <<<"$rows"; then
      same=$((same + 1))
      [ "$same" -ge 2 ] && break
    else
      same=0
    fi
    previous=$rows
    sleep 0.5
  done
  echo "$rows"
  [ "$same" -ge 2 ]
}

# The focus ring is a gold band in a dark navy outline; the outline's
# colour is found nowhere else on the sky, the drops or the buttons in
# such numbers. ring_pixels IMAGE X Y W H counts its pixels in a region.
ring_pixels() {
  local image=$1 x=$2 y=$3 w=$4 h=$5
  convert "$image" -crop "${w}x${h}+${x}+${y}" +repage txt:- |
    awk -F'[()]' 'NR > 1 { split($2, c, ","); if (c[1] < 70 && c[2] < 75 && c[3] < 120 && c[3] > c[1] + 15) n++ }
                  END { print n + 0 }'
}
# ring_rise BEFORE AFTER X Y W H: how many more ring pixels the region shows
# after than before (a ring drawn there adds a few hundred).
ring_rise() {
  echo $(($(ring_pixels "$2" "$3" "$4" "$5" "$6") - $(ring_pixels "$1" "$3" "$4" "$5" "$6")))
}

# score_digit IMAGE: reads a one-digit score from the score box with the
# game's own digit pictures (ScoreFont.tga, glyphs between magenta marks in
# its top row): prints the digit whose picture matches best, or nothing.
score_digit() {
  local font=$XG_DATA/Game/ScoreFont.tga glyphs=$XG_OUT/.glyphs
  if [ ! -f "$glyphs/9.png" ]; then
    mkdir -p "$glyphs"
    local marks prev="" digit=0 m
    marks=$(convert "$font" -auto-orient -crop "$(identify -format '%w' "$font")x1+0+0" +repage txt:- |
      awk -F'[ :,]' 'NR > 1 && /#FF00FF/ { printf "%s ", $1 }')
    for m in $marks; do
      if [ -n "$prev" ] && [ "$digit" -le 9 ]; then
        convert "$font" -auto-orient -crop "$((m - prev - 1))x20+$((prev + 1))+1" +repage \
          -background '#eef4fa' -flatten "$glyphs/$digit.png"
        digit=$((digit + 1))
      fi
      prev=$m
    done
  fi
  convert "$1" -crop "${SCORE_W}x${SCORE_H}+${SCORE_X}+${SCORE_Y}" +repage "$glyphs/box.png"
  local d
  for d in 0 1 2 3 4 5 6 7 8 9; do
    echo "$d $(compare -metric RMSE -subimage-search "$glyphs/box.png" "$glyphs/$d.png" null: 2>&1 |
      sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' | head -1)"
  done | sort -g -k2 | head -1 | cut -d' ' -f1
}
