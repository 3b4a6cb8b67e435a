#!/usr/bin/env bash
# Start-up cost: the whole "--snapshot" process against a minimal program of
# ours doing the same work, alternated run by run in one session. Prints the
# medians of wall time and peak memory and their ratios.
#
#   bash bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-9}
program="$build/src/merovane"
floor="$build/bench/startup/bench_startup_floor"
[ -x "$program" ] && [ -x "$floor" ] || { echo "build with -DMEROVANE_BUILD_BENCH=ON first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

measure() { # prints "seconds kilobytes"
    rm -f "$work"/*.png
    (cd "$work" && /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1)
    cat "$work/time"
}

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

measure "$program" --snapshot >/dev/null # warm-up
measure "$floor" >/dev/null
: >"$work/a"; : >"$work/b"
for _ in $(seq "$runs"); do
    measure "$program" --snapshot >>"$work/a"
    measure "$floor" >>"$work/b"
done

a_wall=$(cut -d' ' -f1 "$work/a" | median); b_wall=$(cut -d' ' -f1 "$work/b" | median)
a_mem=$(cut -d' ' -f2 "$work/a" | median); b_mem=$(cut -d' ' -f2 "$work/b" | median)
printf '%-28s %10s %10s %8s\n' "start-up ($runs runs)" launcher floor ratio
printf '%-28s %10.3f %10.3f %8.2f\n' "wall seconds (median)" "$a_wall" "$b_wall" "$(awk -v a="$a_wall" -v b="$b_wall" 'BEGIN {print a / b}')"
printf '%-28s %10d %10d %8.2f\n' "peak memory KiB (median)" "$a_mem" "$b_mem" "$(awk -v a="$a_mem" -v b="$b_mem" 'BEGIN {print a / b}')"
