#!/usr/bin/env bash
# Tells whether strace can trace a process here. The no-network checks in
# tst_faults and tst_nonetwork skip where it cannot, and a skip inside a Qt
# test counts as a pass, so this test is the one ctest reports as skipped.
#
#   exit 0   tracing works
#   exit 77  strace is installed but may not trace (no ptrace in a container)
#   exit 1   strace is missing, or fails for another reason
set -u
if ! command -v strace >/dev/null 2>&1; then
    echo "FAIL: strace is not installed (Debian package strace; bash setup.sh test installs it)"
    exit 1
fi
output=$(strace -f -o /dev/null true 2>&1)
status=$?
[ "$status" -eq 0 ] && exit 0
echo "$output"
case "$output" in
*PTRACE_TRACEME* | *"ptrace(PTRACE"*)
    echo "SKIP: tracing processes is refused here; the no-network checks of"
    echo "tst_faults and tst_nonetwork are skipped"
    exit 77
    ;;
esac
echo "FAIL: strace -f true failed (exit code $status)"
exit 1
