#!/usr/bin/env bash
# Every benchmark in one command: builds with the benchmark programs, runs the
# pieces that are there and prints one table of figures, each a ratio against
# its floor or timeline measured in the same run. The pieces' own output goes
# to BUILD_DIR/bench-logs/.
#
#   bash bench/run.sh [BUILD_DIR]        (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}

cmake -S . -B "$build" -G Ninja -DMEROVANE_BUILD_BENCH=ON -DMEROVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" >/dev/null
logs="$build/bench-logs"
mkdir -p "$logs"

rows=()
skipped=()
row() { rows+=("$(printf '%-34s %12s %12s %7s %7s  %s' "$@")"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
verdict() { awk -v r="$1" -v aim="$2" 'BEGIN {print (r <= aim) ? "met" : "MISSED"}'; }
field() { # the Nth field from the end of the first line of FILE holding LABEL
    grep -F -- "$2" "$1" | head -n 1 | awk -v n="$3" '{print $(NF - n)}'
}
piece() { # NAME SCRIPT: runs a piece when its script is there, keeps its output
    local name=$1 script=$2; shift 2
    if [ ! -f "$script" ]; then
        skipped+=("$name: $script is not there yet")
        return 1
    fi
    echo "running $name ..." >&2
    if ! bash "$script" "$build" "$@" >"$logs/$name.txt" 2>"$logs/$name.err"; then
        skipped+=("$name: $script failed, see $logs/$name.err")
        return 1
    fi
}

if piece startup bench/startup.sh 7; then
    wall_a=$(field "$logs/startup.txt" "wall seconds" 2); wall_b=$(field "$logs/startup.txt" "wall seconds" 1)
    mem_a=$(field "$logs/startup.txt" "peak memory" 2); mem_b=$(field "$logs/startup.txt" "peak memory" 1)
    r=$(ratio "$wall_a" "$wall_b"); row "start-up wall s (median of 7)" "$wall_a" "$wall_b" "$r" "1.25" "$(verdict "$r" 1.25)"
    r=$(ratio "$mem_a" "$mem_b"); row "start-up peak memory KiB" "$mem_a" "$mem_b" "$r" "1.20" "$(verdict "$r" 1.20)"
fi

if piece animation bench/animation.sh 10; then
    cpu_a=$(field "$logs/animation.txt" "CPU s per wall s" 2); cpu_b=$(field "$logs/animation.txt" "CPU s per wall s" 1)
    # The aim is absolute: under a tenth of one core; the floor is for scale.
    row "animation CPU s per wall s (10 s)" "$cpu_a" "$cpu_b" "$(ratio "$cpu_a" "$cpu_b")" "<0.10" \
        "$(awk -v a="$cpu_a" 'BEGIN {print (a < 0.10) ? "met" : "MISSED"}')"
fi

if piece review bench/review.sh 5; then
    review=$(field "$logs/review.txt" "--tamrik-review (median)" 0)
    startup=$(field "$logs/review.txt" "start-up (--snapshot, median)" 0)
    timeline=$(awk -v s="$startup" 'BEGIN {printf "%.3f", 3.78 + s}')
    r=$(ratio "$review" "$timeline"); row "review wall s vs 3.78 s + start-up" "$review" "$timeline" "$r" "1.10" "$(verdict "$r" 1.10)"
    capture=$(field "$logs/review.txt" "whole capture" 1)
    qt_capture=$(field "$logs/review.txt" "Qt's path: whole capture" 1)
    if [ -n "$capture" ]; then
        r=$(ratio "$capture" 15); row "one capture ms (median of 24)" "$capture" "15" "$r" "1.00" "$(verdict "$r" 1.00)"
        # The aim is a speed-up: Qt's path at least 3 times the capture's.
        r=$(ratio "$capture" "$qt_capture"); row "one capture vs Qt's path, ms" "$capture" "$qt_capture" "$r" "0.33" "$(verdict "$r" 0.334)"
        size=$(field "$logs/review.txt" "frame file KB" 1)
        r=$(ratio "$size" 412); row "frame file KB (median)" "$size" "412" "$r" "1.00" "$(verdict "$r" 1.00)"
        mismatches=$(grep -F "mismatches" "$logs/review.txt" | awk '{print $(NF - 1) + $NF}')
        row "pixel or digest mismatches" "$mismatches" "0" "-" "0" "$([ "$mismatches" = 0 ] && echo met || echo MISSED)"
    fi
    busy=$(field "$logs/review.txt" "median capture interval ms" 0)
    busy_exit=$(field "$logs/review.txt" "exit code" 0)
    busy_frames=$(field "$logs/review.txt" "frames" 0)
    if [ -n "$busy" ]; then
        r=$(ratio "$busy" 120)
        row "all cores busy: capture interval ms" "$busy" "120" "$r" "-" "exit $busy_exit, $busy_frames frames"
    fi
fi

if ! command -v valgrind >/dev/null; then
    skipped+=("instructions: valgrind is not installed")
elif piece callgrind bench/callgrind.sh; then
    ir_a=$(field "$logs/callgrind.txt" "--snapshot process" 2); ir_b=$(field "$logs/callgrind.txt" "--snapshot process" 1)
    row "--snapshot instructions (callgrind)" "$ir_a" "$ir_b" "$(ratio "$ir_a" "$ir_b")" "-" "machine-independent"
fi

echo
echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(date -u +%Y-%m-%d)"
printf '%-34s %12s %12s %7s %7s  %s\n' figure launcher floor ratio aim result
for line in "${rows[@]}"; do echo "$line"; done
for line in "${skipped[@]}"; do echo "skipped: $line"; done
