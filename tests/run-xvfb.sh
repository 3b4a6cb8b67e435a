#!/usr/bin/env bash
# Runs one test in a real X server with a compositing manager, so per-pixel
# alpha, tooltips and real input behave as on a desktop. Exits 77 (skipped)
# when Xvfb is not installed.
set -u
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is not installed"; exit 77; }

for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
compositor=""
if command -v xcompmgr >/dev/null 2>&1; then
    DISPLAY="$display" xcompmgr >/dev/null 2>&1 &
    compositor=$!
    sleep 0.3
fi
# The launcher paints with the raster engine; without Qt's GLX integration no
# OpenGL driver is loaded, and none leaves its start-up allocations behind.
DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none "$@"
status=$?
[ -n "$compositor" ] && kill "$compositor" 2>/dev/null
kill "$xvfb" 2>/dev/null
wait 2>/dev/null
exit $status
