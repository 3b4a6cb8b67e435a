#!/usr/bin/env bash
# Runs one test in a real X server with a compositing manager, so per-pixel
# alpha, tooltips and real input behave as on a desktop. The test command
# installs both, so either one missing fails the test rather than skipping it.
set -u
for tool in Xvfb:xvfb xcompmgr:xcompmgr; do
    command -v "${tool%%:*}" >/dev/null 2>&1 || {
        echo "FAIL: ${tool%%:*} is not installed (Debian package ${tool#*:}; bash setup.sh test installs it)"
        exit 1
    }
done

# Xvfb picks a free display itself and names it once it accepts
# connections; a display chosen here could be taken by another server in the
# meantime, or be in use by one this folder cannot see (a chroot's /tmp).
scratch=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 300); do
    grep -q '[0-9]' "$scratch/display" 2>/dev/null && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
if ! grep -q '[0-9]' "$scratch/display" 2>/dev/null; then
    echo "Xvfb did not start:"
    cat "$scratch/xvfb.log"
    kill "$xvfb" 2>/dev/null
    rm -rf "$scratch"
    exit 1
fi
display=":$(tr -dc 0-9 <"$scratch/display")"
rm -rf "$scratch"
DISPLAY="$display" xcompmgr >/dev/null 2>&1 &
compositor=$!
sleep 0.3
# Without it the window's transparent pixels are black, not see-through.
if ! kill -0 "$compositor" 2>/dev/null; then
    echo "xcompmgr did not start on $display"
    kill "$xvfb" 2>/dev/null
    exit 1
fi
# The program draws nothing with OpenGL; without the GLX integration Mesa's
# software driver is never loaded (it leaks at exit and unloads before
# LeakSanitizer can name it).
DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_XCB_GL_INTEGRATION=none "$@"
status=$?
kill "$compositor" 2>/dev/null
kill "$xvfb" 2>/dev/null
wait 2>/dev/null
exit $status
