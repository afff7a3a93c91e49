#!/usr/bin/env bash
# The desktop end-to-end checks of the game's screens (scripts/screens.sh),
# for the browser test: the same regions, compared with the same generated
# pictures, on an 800 x 600 picture of the page's canvas.
#   screen-probe.sh DATA_DIR WORK_DIR CHECK IMAGE [ARGS...]
# CHECK is one of screens.sh's functions (is_loading_screen, is_help_page,
# is_level_map, is_main_window, top_rows, score_digit, ...); its output and
# exit status are the probe's. WORK_DIR keeps the digit pictures between calls.
set -uo pipefail
[ $# -ge 4 ] || {
  echo "usage: screen-probe.sh DATA_DIR WORK_DIR CHECK IMAGE [ARGS...]" >&2
  exit 2
}
here=$(dirname "$(readlink -f "$0")")
export XG_DATA=$1 XG_OUT=$2
shift 2
# shellcheck source=SCRIPTDIR/../../scripts/xgame.sh
. "$here/../../scripts/xgame.sh"
# shellcheck source=SCRIPTDIR/../../scripts/screens.sh
. "$here/../../scripts/screens.sh"
case $1 in
  is_* | top_rows | score_digit | field_origin_x) "$@" ;;
  *)
    echo "screen-probe.sh: unknown check $1" >&2
    exit 2
    ;;
esac
