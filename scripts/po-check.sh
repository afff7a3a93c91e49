#!/usr/bin/env bash
# The translations are complete and current. Fails when
#  - po/raintree-arcus.pot differs from what scripts/po-update.sh extracts
#    from the sources now (its POT-Creation-Date aside): run that script;
#  - a language in po/LINGUAS has no catalog, or a catalog fails
#    msgfmt --check (header, format strings such as %d and %s);
#  - a catalog has an untranslated or fuzzy message, lacks a message of the
#    template, or keeps one the template no longer has (msgmerge it).
#   scripts/po-check.sh
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
tmp=$(mktemp -d /tmp/raintree-pocheck-XXXXXX)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

pot=po/raintree-arcus.pot
if ! scripts/po-update.sh "$tmp/current.pot"; then
  fail "xgettext could not extract the texts"
else
  if ! diff -u <(grep -v '^"POT-Creation-Date:' "$pot") <(grep -v '^"POT-Creation-Date:' "$tmp/current.pot") \
      >"$tmp/pot.diff"; then
    fail "$pot is not current with the sources; run scripts/po-update.sh --merge"
    head -n 40 "$tmp/pot.diff"
  fi
fi

while read -r code; do
  case $code in '' | '#'*) continue ;; esac
  po=po/$code.po
  if [ ! -f "$po" ]; then
    fail "$po is missing (the language is listed in po/LINGUAS)"
    continue
  fi
  if ! stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1); then
    fail "$po: msgfmt --check"
    echo "$stats"
    continue
  fi
  case $stats in
    *fuzzy* | *untranslated*) fail "$po: $stats" ;;
  esac
  # Every message of the template translated here, and none that it lacks.
  msgcmp "$po" "$pot" >"$tmp/cmp.log" 2>&1 || { fail "$po lacks translations of the template:"; cat "$tmp/cmp.log"; }
  msgcmp --use-untranslated --use-fuzzy "$pot" "$po" >"$tmp/cmp.log" 2>&1 \
    || { fail "$po has messages the template no longer has:"; cat "$tmp/cmp.log"; }
  [ "$(sed -n 's/^"Language: \(.*\)\\n"$/\1/p' "$po")" = "$code" ] || fail "$po: its Language header is not $code"
  echo "ok   $po: $stats"
done <po/LINGUAS

exit $((failures > 0))
