#!/usr/bin/env bash
# Builds the artwork generator, runs it into a scratch tree and compares what
# it writes with the committed resources byte for byte.
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work/tree"
mkdir -p "$work/tree/resources/data/Res/UI_KESTRALUNE"
cp "$source_dir/resources/data/Res/UI_KESTRALUNE/Philosopher-Bold.otf" "$work/tree/resources/data/Res/UI_KESTRALUNE/"
cmake -S "$source_dir/tools/artwork" -B "$work/build" -G Ninja >/dev/null
cmake --build "$work/build" >/dev/null
QT_QPA_PLATFORM=offscreen "$work/build/merovane-artwork" "$work/tree" >/dev/null
status=0
for f in merovane/background-v1.png theme/icon.png data/Res/Icon.png windows/merovane.ico windows/merovane.rc; do
    if cmp -s "$source_dir/resources/$f" "$work/tree/resources/$f"; then
        echo "same: $f"
    else
        echo "DIFFERENT: $f"
        status=1
    fi
done
exit $status
