#!/usr/bin/env bash
# Machine-independent start-up cost: instructions executed by the whole
# "--snapshot" process and by the start-up floor program under callgrind.
# With --annotate, also prints where the launcher's instructions go
# (inclusive, top functions).
#
#   bash bench/callgrind.sh [BUILD_DIR] [--annotate]
set -euo pipefail
build=$(realpath "${1:-build}")
annotate=${2:-}
program="$build/src/merovane"
floor="$build/bench/startup/bench_startup_floor"
[ -x "$program" ] && [ -x "$floor" ] || { echo "build with -DMEROVANE_BUILD_BENCH=ON first" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

instructions() { # runs one program under callgrind, prints its instruction count
    local out="$work/callgrind.$1"; shift
    (cd "$work" && valgrind --tool=callgrind --smc-check=all-non-file --callgrind-out-file="$out" \
        "$@" >/dev/null 2>&1)
    awk '/^summary:/ {print $2}' "$out"
}

a=$(instructions launcher "$program" --snapshot)
b=$(instructions floor "$floor")
printf '%-28s %14s %14s %8s\n' "instructions (callgrind)" launcher floor ratio
printf '%-28s %14d %14d %8.2f\n' "--snapshot process" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN {print a / b}')"

if [ "$annotate" = --annotate ]; then
    echo
    callgrind_annotate --inclusive=yes "$work/callgrind.launcher" 2>/dev/null | sed -n '1,60p'
fi
