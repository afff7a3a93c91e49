#!/usr/bin/env bash
# Builds SDL2, SDL2_image and SDL2_mixer for the browser from Debian's own
# source packages, with the emscripten package's compiler, and prints the
# folder they were installed to (include/, lib/).
#
# The sources come through `apt-get source` on a private apt configuration:
# a copy of the machine's source lists with deb-src added, and state and
# cache folders of its own. The system's apt configuration is only read.
#
# The libraries are kept by their Debian versions, the compiler's version
# and this recipe, outside any build tree:
#   ${XDG_CACHE_HOME:-~/.cache}/raintree-arcus/web-sdl/<key>/
# so that later builds, and fresh clones on the same machine, reuse them.
# The compiler's own library ports are never asked for: every library is
# linked by file path.
set -euo pipefail

CACHE_ROOT=${RAINTREE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/raintree-arcus}
APT_DIR=$CACHE_ROOT/apt
SOURCE_PACKAGES=(libsdl2 libsdl2-image libsdl2-mixer)
JOBS=${JOBS:-$(nproc)}

log() { echo "web-sdl: $*" >&2; }

# --- private apt configuration -------------------------------------------------

# The machine's deb822 source files with deb-src as their only type; one-line
# lists (sources.list and *.list) with their deb lines turned into deb-src.
write_source_lists() {
  local parts=$APT_DIR/etc/sources.list.d
  rm -rf "$parts"
  mkdir -p "$parts"
  : >"$APT_DIR/etc/sources.list"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E 's/^Types:.*$/Types: deb-src/' "$f" >"$parts/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb([[:space:]]+)/deb-src\1/p' "$f" >>"$APT_DIR/etc/sources.list"
  done
}

APT_OPTIONS=()
prepare_apt() {
  mkdir -p "$APT_DIR/etc/preferences.d" "$APT_DIR/state/lists/partial" "$APT_DIR/cache/archives/partial"
  write_source_lists
  APT_OPTIONS=(
    -o "Dir::Etc::SourceList=$APT_DIR/etc/sources.list"
    -o "Dir::Etc::SourceParts=$APT_DIR/etc/sources.list.d"
    -o "Dir::Etc::Preferences=$APT_DIR/etc/preferences"
    -o "Dir::Etc::PreferencesParts=$APT_DIR/etc/preferences.d"
    -o "Dir::State=$APT_DIR/state"
    -o "Dir::State::Lists=$APT_DIR/state/lists"
    -o "Dir::Cache=$APT_DIR/cache"
    -o "Debug::NoLocking=1"
  )
  # As root apt downloads as the _apt user, which cannot write into a
  # private home folder.
  if [ "$(id -u)" -eq 0 ]; then
    APT_OPTIONS+=(-o "APT::Sandbox::User=root")
  fi
}

# The newest source version of each package in the private lists, one
# "name=version" a line; the lists are refreshed when older than a day or
# when a package is not in them.
source_versions() {
  local fresh
  fresh=$(find "$APT_DIR/state/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null | head -n 1)
  if [ -z "$fresh" ]; then
    log "reading the source lists"
    apt-get "${APT_OPTIONS[@]}" -qq update >&2
  fi
  local p v
  for p in "${SOURCE_PACKAGES[@]}"; do
    v=$(apt-cache "${APT_OPTIONS[@]}" showsrc "$p" 2>/dev/null |
      awk '/^Package: /{pkg=$2} /^Version: /{if (pkg=="'"$p"'") print $2}' | sort -V | tail -n 1)
    if [ -z "$v" ]; then
      apt-get "${APT_OPTIONS[@]}" -qq update >&2
      v=$(apt-cache "${APT_OPTIONS[@]}" showsrc "$p" |
        awk '/^Package: /{pkg=$2} /^Version: /{if (pkg=="'"$p"'") print $2}' | sort -V | tail -n 1)
    fi
    [ -n "$v" ] || {
      log "no source package $p in the machine's source lists"
      exit 1
    }
    echo "$p=$v"
  done
}

# --- building ------------------------------------------------------------------

# The CMake settings of each library: static, no samples or tests, only what
# the game reads (SDL2_image: BMP, GIF, TGA with its own readers, JPEG and
# PNG through stb_image; SDL2_mixer: Ogg Vorbis through stb_vorbis and WAVE;
# no MIDI synthesiser, the music is pre-rendered).
SDL2_FLAGS=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF
  -DSDL_THREADS=OFF -DSDL_ATOMIC=OFF)
IMAGE_FLAGS=(-DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON
  -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=ON -DSDL2IMAGE_TGA=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON
  -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_PNG_SAVE=OFF
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF)
MIXER_FLAGS=(-DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON)

# The recipe's fingerprint: a change of flags makes a new cache entry.
recipe_key() {
  local compiler
  compiler=$(emcc --version | head -n 1)
  printf '%s\n' "$compiler" "${SDL2_FLAGS[*]}" "${IMAGE_FLAGS[*]}" "${MIXER_FLAGS[*]}" | sha256sum | cut -c1-12
}

# emcmake, configure, build and install one library from src into prefix.
build_one() {
  local name=$1 src=$2 prefix=$3
  shift 3
  log "building $name"
  emcmake cmake -S "$src" -B "$src/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" "$@" >"$src/configure.log" 2>&1 || {
    tail -n 40 "$src/configure.log" >&2
    exit 1
  }
  cmake --build "$src/build-web" -j "$JOBS" >"$src/build.log" 2>&1 || {
    tail -n 40 "$src/build.log" >&2
    exit 1
  }
  cmake --install "$src/build-web" >"$src/install.log" 2>&1
}

main() {
  command -v emcmake >/dev/null || {
    log "emcmake not found: run scripts/setup-deps.sh (package emscripten)"
    exit 1
  }
  prepare_apt
  local versions key target
  mapfile -t versions < <(source_versions)
  key=$(printf '%s_' "${versions[@]}" | tr '=+~:' '-___')$(recipe_key)
  target=$CACHE_ROOT/web-sdl/$key
  if [ -f "$target/.complete" ]; then
    echo "$target"
    return
  fi

  local work
  work=$(mktemp -d "$CACHE_ROOT/web-sdl-work.XXXXXX")
  # shellcheck disable=SC2064  # the folder is known now
  trap "rm -rf '$work'" EXIT
  log "fetching ${versions[*]}"
  (cd "$work" && apt-get "${APT_OPTIONS[@]}" -qq source "${versions[@]}" >"$work/source.log" 2>&1) || {
    tail -n 20 "$work/source.log" >&2
    exit 1
  }
  local prefix=$work/prefix
  local sdl image mixer
  sdl=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-2*' | head -n 1)
  image=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-image-*' | head -n 1)
  mixer=$(find "$work" -maxdepth 1 -type d -name 'libsdl2-mixer-*' | head -n 1)
  build_one SDL2 "$sdl" "$prefix" "${SDL2_FLAGS[@]}"
  build_one SDL2_image "$image" "$prefix" "${IMAGE_FLAGS[@]}"
  build_one SDL2_mixer "$mixer" "$prefix" "${MIXER_FLAGS[@]}"
  printf '%s\n' "${versions[@]}" >"$prefix/VERSIONS"
  touch "$prefix/.complete"
  mkdir -p "$CACHE_ROOT/web-sdl"
  rm -rf "$target"
  mv "$prefix" "$target"
  echo "$target"
}

main "$@"
