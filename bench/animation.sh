#!/usr/bin/env bash
# Steady cost of the interactive run: CPU seconds per wall second of the
# launcher and of a minimal program that repaints an empty 960 x 640 window
# 25 times a second, each measured over the same span in a real window under
# Xvfb with a compositing manager, after a warm-up. Prints both side by side
# with their ratio, and the X server's own share during each span.
#
#   bash bench/animation.sh [BUILD_DIR] [SECONDS] [WARM_UP_SECONDS]
set -euo pipefail
build=$(realpath "${1:-build}")
span=${2:-10}
warmup=${3:-3}
program="$build/src/merovane"
floor="$build/bench/animation/bench_animation_floor"
[ -x "$program" ] && [ -x "$floor" ] || { echo "build with -DMEROVANE_BUILD_BENCH=ON first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }

ticks=$(getconf CLK_TCK)
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 150 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!; pids+=("$xvfb")
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
xserver=("$xvfb")
if command -v xcompmgr >/dev/null; then
    DISPLAY="$display" xcompmgr >/dev/null 2>&1 &
    pids+=("$!"); xserver+=("$!")
    sleep 0.3
fi

cpu_ticks() { # user + system ticks of the given processes
    local total=0 pid fields
    for pid in "$@"; do
        fields=$(sed 's/^.*) //' "/proc/$pid/stat")
        total=$((total + $(echo "$fields" | awk '{print $12 + $13}')))
    done
    echo "$total"
}

now() { date +%s.%N; }

measure() { # prints "program-cpu-per-second xserver-cpu-per-second"
    (cd "$work" && DISPLAY="$display" QT_QPA_PLATFORM=xcb exec "$@" >/dev/null 2>&1) &
    local pid=$!
    pids+=("$pid")
    sleep "$warmup"
    local t0 p0 x0 t1 p1 x1
    t0=$(now); p0=$(cpu_ticks "$pid"); x0=$(cpu_ticks "${xserver[@]}")
    sleep "$span"
    t1=$(now); p1=$(cpu_ticks "$pid"); x1=$(cpu_ticks "${xserver[@]}")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    awk -v p="$((p1 - p0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
        'BEGIN {w = t1 - t0; printf "%.4f %.4f\n", p / hz / w, x / hz / w}'
}

read -r a_cpu a_x < <(measure "$program")
read -r b_cpu b_x < <(measure "$floor")

printf '%-34s %10s %10s %8s\n' "steady run (${span} s after ${warmup} s)" launcher floor ratio
printf '%-34s %10.4f %10.4f %8.2f\n' "program CPU s per wall s" "$a_cpu" "$b_cpu" \
    "$(awk -v a="$a_cpu" -v b="$b_cpu" 'BEGIN {print (b > 0) ? a / b : 0}')"
printf '%-34s %9.1f%% %9.1f%%\n' "program, share of one core" \
    "$(awk -v a="$a_cpu" 'BEGIN {print a * 100}')" "$(awk -v b="$b_cpu" 'BEGIN {print b * 100}')"
printf '%-34s %9.1f%% %9.1f%%\n' "X server + compositor, one core" \
    "$(awk -v a="$a_x" 'BEGIN {print a * 100}')" "$(awk -v b="$b_x" 'BEGIN {print b * 100}')"
