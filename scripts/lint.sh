#!/usr/bin/env bash
# Checks src/ against .clang-format (clang-format-14) and .clang-tidy
# (clang-tidy-14, with the compile commands of a configured build tree).
# Exits non-zero on any formatting difference or any finding.
#   scripts/lint.sh [build-dir]     (default: build; configured if needed)
#   LINT_JOBS=N                     parallel clang-tidy processes (default: nproc)
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${1:-build}
JOBS=${LINT_JOBS:-$(nproc)}
status=0

mapfile -t sources < <(find src -name '*.cpp' -o -name '*.h' | sort)
mapfile -t units < <(find src -name '*.cpp' | sort)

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

[ "$status" -eq 0 ] && echo "lint: clean"
exit "$status"
