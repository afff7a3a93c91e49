#!/usr/bin/env bash
# Builds the Debian package raintree-arcus_<version>_<arch>.deb with
# dpkg-buildpackage from a clean copy of the tree (the files git knows of, as
# they are in the working tree, without build folders or anything ignored),
# then runs lintian on it and on the source package: any error fails the
# script, warnings are shown.
#   scripts/build-deb.sh [OUT_DIR]      (default: build-deb in the tree)
# OUT_DIR receives the .deb and build.log (the dpkg-buildpackage output);
# OUT_DIR/work the source package, the debug symbols package, .buildinfo and
# .changes.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$src/build-deb}
mkdir -p "$out"
out=$(cd "$out" && pwd)

package=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Source)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
# A native package: its version is the game's own.
project_version=$(sed -n 's/^project(RaintreeArcus VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
if [ "$version" != "$project_version" ]; then
  echo "build-deb: debian/changelog says $version, CMakeLists.txt $project_version" >&2
  exit 1
fi

work=$out/work
copy=$work/$package-$version
rm -rf "$work" "$out/$package"_*.deb
mkdir -p "$copy"

if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked and new files as they are now; a tracked file deleted in the
  # working tree is left out.
  (cd "$src" && git ls-files -z --cached --others --exclude-standard \
    | while IFS= read -r -d '' f; do
        if [ -f "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
      done \
    | tar --null -T - -cf -) | tar -xf - -C "$copy"
else
  (cd "$src" && tar --exclude='./build*' --exclude=./.git -cf - .) | tar -xf - -C "$copy"
fi

# The source package too (a small tarball of the copy), so that lintian sees
# debian/copyright and debian/control as well.
(cd "$work" && dpkg-source --build "$package-$version" >"$out/source.log" 2>&1) \
  || { cat "$out/source.log" >&2; exit 1; }

# One job per core unless the caller chose.
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
echo "build-deb: dpkg-buildpackage in $copy (log: $out/build.log)"
if ! (cd "$copy" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
fi

deb_name=${package}_${version}_${arch}.deb
[ -f "$work/$deb_name" ] || { echo "build-deb: no $deb_name was made" >&2; exit 1; }
mv "$work/$deb_name" "$out/"
# The build folder inside the copy is large and no longer needed.
rm -rf "$copy"

echo "build-deb: lintian $deb_name and the source package"
lintian --fail-on error "$out/$deb_name" "$work/${package}_${version}.dsc"
echo "build-deb: $out/$deb_name"
