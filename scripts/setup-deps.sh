#!/usr/bin/env bash
# Installs every Debian package the game, its tools, tests, benchmarks and
# fuzz targets need. Safe to run again: it does nothing when all are present.
set -euo pipefail

PACKAGES=(
  # compiler and build
  g++ cmake ninja-build pkg-config
  # tests
  libgtest-dev
  # SDL2: window, events, audio; images and mixer
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  # General MIDI sound font: the art tool renders the music with it, and the
  # mixer's FluidSynth plays a MIDI file with it
  timgm6mb-soundfont
  # desktop glue: the handler for a lost display connection, the screen's
  # facts in the log
  libx11-dev
  libglib2.0-dev
  # desktop services: opening the web address (xdg-open), the fatal message dialog (xmessage)
  xdg-utils x11-utils
  # generated art
  libcairo2-dev libjpeg62-turbo-dev libgif-dev libstb-dev fonts-dejavu-core
  # generated sound; the music rendered from its MIDI files with FluidSynth
  libvorbis-dev libfluidsynth-dev
  # end-to-end checks
  xvfb xauth xdotool imagemagick sox
  # fuzzing and sanitizers
  clang-14 libclang-rt-14-dev
  # format and lint checks (scripts/lint.sh): src/ and every shell script
  clang-format-14 clang-tidy-14 shellcheck
  # benchmark reference cipher, desktop metadata checks
  libssl-dev appstream appstream-util desktop-file-utils
  # translations: xgettext, msgfmt, msgmerge (po/)
  gettext
  # a window manager under Xvfb for full-screen and scaled-window checks,
  # and its close request from the command line
  openbox wmctrl
  # the Debian package (scripts/build-deb.sh) and its lint
  # (dpkg-buildpackage checks that build-essential is installed)
  build-essential debhelper dpkg-dev fakeroot lintian
  # the browser build (scripts/build-web.sh): the compiler, its JavaScript
  # parser, and the browser its test plays in (tests/web)
  emscripten node-acorn chromium
)

# The browser test's Node.js and npm: Debian's, unless the machine has a
# Node.js of its own already (which brings its npm; Debian's npm would
# conflict with it).
if ! command -v node >/dev/null; then
  PACKAGES+=(nodejs)
fi
if ! command -v npm >/dev/null; then
  PACKAGES+=(npm)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
