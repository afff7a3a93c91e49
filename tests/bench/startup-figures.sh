#!/usr/bin/env bash
# Runs the start-up benchmark for one round (one start from data.dat, one
# from the loose files) and checks that its figures are consistent: for
# each source the five parts add up to the total within their rounding,
# no figure is negative, and the total covers at least the intro's 3 s.
# Nothing is compared with a time limit: the figures are the machine's.
#
# Usage: tests/bench/startup-figures.sh BENCH_STARTUP
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BENCH_STARTUP" >&2; exit 2; }
out=$("$1" --rounds 1)
echo "$out"

if grep -Eq -- '-[0-9]' <<<"$out"; then
  echo "FAIL: a negative figure" >&2
  exit 1
fi

# The first number after each label, block by block; the sum of the parts
# against the total (each printed to 0.1 ms: six roundings of 0.05 at most).
awk '
  function first_number(line, label,    rest) {
    rest = substr(line, index(line, label) + length(label))
    if (!match(rest, /[0-9]+(\.[0-9]+)?/)) {
      return "none"
    }
    return substr(rest, RSTART, RLENGTH) + 0
  }
  function check_block() {
    if (block == "") {
      return
    }
    if (parts != 5 || total == "") {
      printf "FAIL: %s: %d parts and %s total found\n", block, parts, (total == "" ? "no" : "a")
      bad = 1
      return
    }
    diff = sum - total
    if (diff < 0) {
      diff = -diff
    }
    if (diff > 0.3) {
      printf "FAIL: %s: the parts add up to %.1f ms, the total is %.1f ms\n", block, sum, total
      bad = 1
    }
    if (total < 3000) {
      printf "FAIL: %s: %.1f ms in all, less than the intro stays up\n", block, total
      bad = 1
    }
    blocks++
  }
  /^[a-z.]+( files)? \(the start with the median total/ {
    check_block()
    block = substr($0, 1, index($0, " (") - 1)
    parts = 0
    sum = 0
    total = ""
    next
  }
  {
    n = split("process start to main|start-up before the intro|clip loading of the other rows|" \
              "intro'\''s own wait after the last row|main window to its first frame", labels, "|")
    for (i = 1; i <= n; i++) {
      if (index($0, labels[i]) == 3) {
        v = first_number($0, labels[i])
        if (v == "none") {
          printf "FAIL: %s: no figure in \"%s\"\n", block, $0
          bad = 1
        } else {
          sum += v
          parts++
        }
      }
    }
    if (index($0, "process start to first frame") == 3) {
      total = first_number($0, "process start to first frame")
    }
  }
  END {
    check_block()
    if (blocks != 2) {
      printf "FAIL: %d complete blocks of figures, not 2 (data.dat and loose files)\n", blocks
      bad = 1
    }
    exit bad
  }
' <<<"$out" >&2
echo "startup figures: consistent"
