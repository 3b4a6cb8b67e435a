#!/usr/bin/env bash
# Cost of the unattended review: the whole "--tamrik-review" process against
# its fixed timeline (start at 900 ms, 24 captures 120 ms apart, report at
# 3.78 s) plus the start-up, measured as a "--snapshot" run alternated with it
# in the same session; then the cost of one capture's steps on the real
# window (bench_review_capture).
#
#   bash bench/review.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
program="$build/src/merovane"
capture="$build/bench/capture/bench_review_capture"
[ -x "$program" ] && [ -x "$capture" ] || { echo "build with -DMEROVANE_BUILD_BENCH=ON first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
export TAMRIK_REVIEW_OUTPUT="$work/out"

wall() { # runs the program in the work folder, prints its wall time in seconds
    rm -rf "$work"/*.png "$TAMRIK_REVIEW_OUTPUT"
    local start=$EPOCHREALTIME status=0
    (cd "$work" && "$program" "$@" >/dev/null 2>&1) || status=$?
    local end=$EPOCHREALTIME
    [ "$status" -eq 0 ] || { echo "$program $* ended with $status" >&2; exit 1; }
    awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f\n", b - a}'
}

median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
maximum() { sort -g | tail -n 1; }

wall --snapshot >/dev/null # warm-up
: >"$work/startup"; : >"$work/review"
for _ in $(seq "$runs"); do
    wall --snapshot >>"$work/startup"
    wall --tamrik-review >>"$work/review"
done

nominal=3.78
startup=$(median <"$work/startup")
review=$(median <"$work/review")
review_max=$(maximum <"$work/review")
budget=$(awk -v s="$startup" -v n="$nominal" 'BEGIN {printf "%.3f", 1.1 * n + s}')
printf '%-40s %8s\n' "review process ($runs runs)" seconds
printf '%-40s %8.3f\n' "start-up (--snapshot, median)" "$startup"
printf '%-40s %8.3f\n' "nominal timeline + start-up" "$(awk -v s="$startup" -v n="$nominal" 'BEGIN {print n + s}')"
printf '%-40s %8.3f\n' "aim: 1.1 x timeline + start-up" "$budget"
printf '%-40s %8.3f\n' "--tamrik-review (median)" "$review"
printf '%-40s %8.3f\n' "--tamrik-review (max)" "$review_max"
printf '%-40s %8.3f\n' "ratio review / (timeline + start-up)" \
    "$(awk -v r="$review" -v s="$startup" -v n="$nominal" 'BEGIN {print r / (n + s)}')"
echo
"$capture" "$work/capture" 2>/dev/null
