#!/usr/bin/env bash
# Installs what is missing on Debian 12, configures and builds, then either
# starts the launcher (run) or runs every test (test).
#
#   bash setup.sh run      build and start the launcher
#   bash setup.sh test     build and run all tests
#   bash setup.sh test --sanitize
#                          the same with AddressSanitizer and
#                          UndefinedBehaviorSanitizer, in build-asan
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
sanitize=${2:-}
build=${MEROVANE_BUILD_DIR:-build}
configure=(-DMEROVANE_WERROR=ON)
if [ "$sanitize" = --sanitize ]; then
    build=${MEROVANE_ASAN_BUILD_DIR:-build-asan}
    configure+=(-DMEROVANE_SANITIZE=ON)
    # Leaks inside Qt, WebKit and the libraries under them are listed in
    # tests/lsan.supp; anything else, and every UB report, fails the test.
    # WebKit frees with free() some memory its nothrow new allocated.
    export ASAN_OPTIONS=detect_leaks=1:alloc_dealloc_mismatch=0
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

packages=(
    cmake g++ ninja-build pkg-config
    qtbase5-dev qtbase5-dev-tools libqt5webkit5-dev
    fonts-liberation fonts-dejavu-core
)
if [ "$mode" = test ]; then
    # Real-window tests, the Windows resource compiler check and the
    # no-network check.
    packages+=(xvfb xcompmgr xdotool x11-utils binutils-mingw-w64-x86-64 strace)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B "$build" -G Ninja "${configure[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"

case "$mode" in
run)
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        exec "$build/src/merovane"
    fi
    # No display: run the unattended review offscreen instead.
    out="$PWD/$build/offscreen/tamrik-review"
    log="$PWD/$build/offscreen/review.log"
    mkdir -p "$(dirname "$log")"
    status=0
    # Qt's own messages (the form names pictures its hidden labels never
    # show) go to a log rather than the terminal.
    TAMRIK_REVIEW_OUTPUT="$out" QT_QPA_PLATFORM=offscreen "$build/src/merovane" --tamrik-review 2>"$log" || status=$?
    echo "No display found: ran the launcher's review offscreen (exit code $status)."
    echo "Frames: $out/frame-000.png to frame-023.png"
    echo "Report: $out/runtime.json"
    echo "Qt's messages: $log"
    exit "$status"
    ;;
test)
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    ;;
*)
    echo "usage: bash setup.sh [run|test [--sanitize]]" >&2
    exit 2
    ;;
esac
