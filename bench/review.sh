#!/usr/bin/env bash
# Cost of the unattended review: the whole "--tamrik-review" process against
# its fixed timeline (start at 900 ms, 24 captures 120 ms apart, report at
# 3.78 s) plus the start-up, measured as a "--snapshot" run alternated with it
# in the same session; then the cost of one capture's steps on the real
# window (bench_review_capture), on the program's path and on Qt's; then one
# review with every core kept busy by bounded loops this script starts and
# stops, and the median interval between its frame files.
#
#   bash bench/review.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
program="$build/src/merovane"
capture="$build/bench/capture/bench_review_capture"
[ -x "$program" ] && [ -x "$capture" ] || { echo "build with -DMEROVANE_BUILD_BENCH=ON first" >&2; exit 2; }

work=$(mktemp -d)
busy=()
stop_busy() { for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done; busy=(); }
trap 'stop_busy; rm -rf "$work"' EXIT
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

# Every core busy: one spinning loop a CPU, each ending by itself after 60 s
# should this script die first.
for _ in $(seq "$(nproc)"); do
    timeout 60 sh -c 'while :; do :; done' &
    busy+=($!)
done
sleep 0.5
rm -rf "$TAMRIK_REVIEW_OUTPUT"
status=0
(cd "$work" && "$program" --tamrik-review >/dev/null 2>&1) || status=$?
stop_busy
frames=$(find "$TAMRIK_REVIEW_OUTPUT" -name 'frame-*.png' 2>/dev/null | wc -l)
interval=$(for f in "$TAMRIK_REVIEW_OUTPUT"/frame-*.png; do stat -c '%.9Y' "$f"; done 2>/dev/null \
    | awk 'NR > 1 {print ($1 - last) * 1000} {last = $1}' | median)
echo
printf '%-40s %8s\n' "review with every core busy ($(nproc) loops)" ""
printf '%-40s %8d\n' "exit code" "$status"
printf '%-40s %8d\n' "frames" "$frames"
printf '%-40s %8.1f\n' "median capture interval ms" "${interval:-0}"
