#!/usr/bin/env bash
# Regenerates po/raintree-arcus.pot from the texts marked in the sources
# (N_, Tr, TrPlural in src/ and tools/assetgen/) and in the desktop entry and
# AppStream templates. With --merge it also brings every po/*.po up to date
# with msgmerge; new and changed texts then show as untranslated or fuzzy.
#   scripts/po-update.sh [--merge] [OUTPUT_POT]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
merge=no
if [ "${1:-}" = "--merge" ]; then
  merge=yes
  shift
fi
pot=${1:-$root/po/raintree-arcus.pot}
cd "$root"
tmp=$(mktemp -d /tmp/raintree-pot-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

# Sorted file lists, so that the .pot does not depend on the file system's order.
find src tools/assetgen -name '*.cpp' -o -name '*.h' | LC_ALL=C sort >"$tmp/sources"
# References name the file only: a line that moves does not make the
# template out of date.
common=(--from-code=UTF-8 --package-name="Raintree Arcus" --msgid-bugs-address="https://raintree-arcus.example/contact/"
        --copyright-holder="Raintree Arcus maintainers" --no-wrap --add-location=file)
xgettext "${common[@]}" -L C++ --keyword=N_ --keyword=Tr --keyword=TrPlural:1,2 \
  --add-comments=TRANSLATORS: --files-from="$tmp/sources" -o "$tmp/code.pot"
# The desktop entry: the game's name stays as it is; the other texts translate.
xgettext "${common[@]}" -L Desktop -k -kGenericName -kComment -kKeywords \
  packaging/example.raintree_arcus.Game.desktop.in -o "$tmp/desktop.pot"
xgettext "${common[@]}" --its=/usr/share/gettext/its/metainfo.its \
  packaging/example.raintree_arcus.Game.metainfo.xml.in -o "$tmp/metainfo.pot"
msgcat --use-first --no-wrap --add-location=file "$tmp/code.pot" "$tmp/desktop.pot" "$tmp/metainfo.pot" -o "$tmp/all.pot"
# msgcat drops the template's charset header; keep the one xgettext wrote.
sed -e 's/^"Content-Type: text\/plain; charset=.*\\n"$/"Content-Type: text\/plain; charset=UTF-8\\n"/' "$tmp/all.pot" >"$pot"

if [ "$merge" = yes ]; then
  for po in po/*.po; do
    [ -e "$po" ] || continue
    msgmerge --quiet --update --backup=none --no-wrap --add-location=file "$po" "$pot"
  done
fi
