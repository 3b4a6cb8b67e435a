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

usage() {
    echo "usage: bash setup.sh [run | test [--sanitize]]" >&2
    exit 2
}

# Every argument is checked before anything is installed or built.
mode=${1:-run}
sanitize=0
case "$mode" in
run) [ $# -le 1 ] || usage ;;
test)
    [ $# -le 2 ] || usage
    if [ $# -eq 2 ]; then
        [ "$2" = --sanitize ] || usage
        sanitize=1
    fi
    ;;
*) usage ;;
esac

build=${MEROVANE_BUILD_DIR:-build}
configure=(-DMEROVANE_WERROR=ON)
if [ "$sanitize" -eq 1 ]; then
    build=${MEROVANE_ASAN_BUILD_DIR:-build-asan}
    configure+=(-DMEROVANE_SANITIZE=ON)
    # Leaks inside Qt, WebKit and the libraries under them are listed in
    # tests/lsan.supp; anything else, and every UB report, fails the test.
    # WebKit frees with free() some memory its nothrow new allocated.
    export ASAN_OPTIONS=detect_leaks=1:alloc_dealloc_mismatch=0
    # The sanitizers split their options at spaces and colons unless a value
    # is quoted; a path holding both kinds of quote cannot be given at all.
    suppressions=$PWD/tests/lsan.supp
    case "$suppressions" in
    *\'*\"* | *\"*\'*)
        echo "setup.sh: the sanitizers cannot be told a path with both ' and \" in it: $suppressions" >&2
        echo "Clone the repository into another folder and run this command there." >&2
        exit 1
        ;;
    *\'*) export LSAN_OPTIONS="suppressions=\"$suppressions\":print_suppressions=0" ;;
    *) export LSAN_OPTIONS="suppressions='$suppressions':print_suppressions=0" ;;
    esac
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

# Without Recommends: apt would otherwise add some 380 packages, daemons among
# them. The fonts are the ones the program's texts fall back to.
packages=(
    cmake g++ ninja-build pkg-config
    qtbase5-dev qtbase5-dev-tools libqt5webkit5-dev libdeflate-dev libssl-dev
    fonts-liberation fonts-dejavu-core
)
if [ "$mode" = test ]; then
    # A build folder configured by hand may have the tests switched off.
    configure+=(-DMEROVANE_BUILD_TESTS=ON)
    # Real-window tests, the Windows resource compiler check, the no-network
    # check and the PNG checks.
    packages+=(xvfb xcompmgr xdotool x11-utils binutils-mingw-w64-x86-64 strace pngcheck)
fi

mkdir -p "$build"
log="$PWD/$build/setup.log"
: >"$log"

# One line for the step; its output goes to the log, shown by path on failure.
quietly() {
    local what=$1
    shift
    echo "$what"
    if ! "$@" >>"$log" 2>&1; then
        echo "setup.sh: failed: $what; its output is in $log" >&2
        exit 1
    fi
}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
        as_root=()
    elif command -v sudo >/dev/null 2>&1; then
        as_root=(sudo)
    else
        echo "setup.sh: ${#missing[@]} packages are missing and installing them needs root, but sudo is not installed." >&2
        echo "Run as root, then run this command again:" >&2
        echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    # sudo drops the caller's environment, so the variable goes through env.
    apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
    quietly "Updating the package lists" "${apt[@]}" update
    quietly "Installing ${#missing[@]} packages: ${missing[*]}" \
        "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi

quietly "Configuring the build in $build/" cmake -S . -B "$build" -G Ninja "${configure[@]}"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

case "$mode" in
run)
    echo "Building the launcher"
    cmake --build "$build" -j "$jobs" --target merovane
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        # Wayland lets no program move its own window, so the launcher could
        # not be dragged there: it runs through XWayland unless told otherwise.
        if [ "${XDG_SESSION_TYPE:-}" = wayland ] && [ -z "${QT_QPA_PLATFORM:-}" ] && [ -n "${DISPLAY:-}" ]; then
            export QT_QPA_PLATFORM=xcb
        fi
        echo "Running the launcher"
        exec "$build/src/merovane"
    fi
    # No display: run the unattended review offscreen instead, into the
    # folder the program itself reads, so a failing run can be tried too.
    out=${TAMRIK_REVIEW_OUTPUT:-$PWD/$build/offscreen/tamrik-review}
    review_log="$PWD/$build/offscreen/review.log"
    mkdir -p "$(dirname "$review_log")"
    # Files of an earlier run would pass for this run's.
    rm -f "$out"/frame-[0-9][0-9][0-9].png "$out/runtime.json" 2>/dev/null || true
    status=0
    # Qt's own messages (the form names pictures its hidden labels never
    # show) go to a log rather than the terminal.
    TAMRIK_REVIEW_OUTPUT="$out" QT_QPA_PLATFORM=offscreen "$build/src/merovane" --tamrik-review 2>"$review_log" || status=$?
    echo "No display found: ran the launcher's review offscreen (exit code $status)."
    case "$status" in
    0) ;;
    1) echo "The background artwork could not be made at start-up." ;;
    3) echo "A frame could not be saved, so the review stopped." ;;
    4) echo "The frames were saved, but the report could not be written." ;;
    *)
        if [ "$status" -gt 128 ]; then
            echo "The review ended abnormally (killed by signal $((status - 128)))."
        else
            echo "The review ended abnormally."
        fi
        ;;
    esac
    frames=0
    while [ -f "$out/$(printf 'frame-%03d.png' "$frames")" ]; do
        frames=$((frames + 1))
    done
    if [ "$frames" -gt 0 ]; then
        echo "Frames: $out/frame-000.png to $(printf 'frame-%03d.png' $((frames - 1))) ($frames written)"
    fi
    if [ -f "$out/runtime.json" ]; then
        echo "Report: $out/runtime.json"
    fi
    echo "Qt's messages: $review_log"
    exit "$status"
    ;;
test)
    echo "Building the launcher and its tests"
    cmake --build "$build" -j "$jobs"
    echo "Testing"
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
    ;;
esac
