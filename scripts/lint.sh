#!/usr/bin/env bash
# Checks the C++ of src/, tests/, tools/, bench/ and fuzz/ against
# .clang-format (clang-format-14), src/ against .clang-tidy (clang-tidy-14,
# with the compile commands of a configured build tree), and
# every shell script of the project with shellcheck (any finding, whatever
# its level). Exits non-zero on any formatting difference or any finding.
#   scripts/lint.sh [build-dir]     (default: build; configured if needed)
#   LINT_JOBS=N                     parallel clang-tidy processes (default: nproc)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

BUILD_DIR=${1:-build}
JOBS=${LINT_JOBS:-$(nproc)}
status=0

mapfile -t sources < <(find src tests tools bench fuzz \( -name '*.cpp' -o -name '*.h' \) | sort)
# The browser's files (*Web.cpp) are compiled only by emscripten, with
# warnings as errors (scripts/build-web.sh); the desktop's compile commands
# do not cover them.
mapfile -t units < <(find src -name '*.cpp' ! -name '*Web.cpp' | sort)

echo "lint: clang-format over ${#sources[@]} files"
if ! clang-format-14 --dry-run -Werror "${sources[@]}"; then
  echo "lint: formatting differs (clang-format-14 -i <file> shows the fix)"
  status=1
fi

if [ ! -f "$BUILD_DIR/compile_commands.json" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null || exit 1
fi

echo "lint: clang-tidy over ${#units[@]} files ($JOBS at a time)"
# One process per file; any finding is an error and fails its process.
if ! printf '%s\n' "${units[@]}" |
    xargs -P "$JOBS" -n 1 clang-tidy-14 -p "$BUILD_DIR" --quiet --warnings-as-errors='*'; then
  echo "lint: clang-tidy found faults"
  status=1
fi

# Every shell script, found rather than listed so that a new one is checked
# too: the files git knows of (tracked, or new and not ignored; outside a
# git checkout, every file but the build folders) that end in .sh or start
# with a #! line naming sh, bash, dash or ksh.
shell_scripts() {
  local f
  {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
      git ls-files -z --cached --others --exclude-standard
    else
      find . \( -path './build*' -o -path ./.git \) -prune -o -type f -printf '%P\0'
    fi
  } | while IFS= read -r -d '' f; do
    [ -f "$f" ] || continue
    case $f in
      *.sh) echo "$f" ;;
      *) if head -n 1 -- "$f" | grep -qE '^#![[:space:]]*/[^[:space:]]*/(env[[:space:]]+)?(sh|bash|dash|ksh)([[:space:]]|$)'; then
           echo "$f"
         fi ;;
    esac
  done | sort
}
mapfile -t scripts < <(shell_scripts)
echo "lint: shellcheck over ${#scripts[@]} shell scripts"
# -x follows the files a script sources (their "# shellcheck source=" lines).
if ! shellcheck -x "${scripts[@]}"; then
  echo "lint: shellcheck found faults"
  status=1
fi

[ "$status" -eq 0 ] && echo "lint: clean"
exit "$status"
