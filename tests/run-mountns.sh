#!/usr/bin/env bash
# Runs a test that mounts scratch file systems (tmpfs) where it may do so: as
# it is when mount works here, else in a user and mount namespace of its own,
# where the unprivileged user is root over its own mounts. Where neither
# works the test runs as it is and skips those rows.
#
#   run-mountns.sh TEST...    run the test
#   run-mountns.sh --probe    exit 0 when mounting works either way, else say
#                             so and exit 77, so the skip shows in ctest's summary
set -u

can_mount() { # runs "$@ sh -c 'mount a tmpfs'" in a scratch folder
    local dir status
    dir=$(mktemp -d) || return 1
    "$@" sh -c 'mount -t tmpfs -o size=64k tmpfs "$0" && umount "$0"' "$dir" >/dev/null 2>&1
    status=$?
    rmdir "$dir"
    return $status
}

namespace=(unshare --user --map-root-user --mount)
if can_mount env; then
    run=()
elif can_mount "${namespace[@]}"; then
    run=("${namespace[@]}")
else
    if [ "${1:-}" = --probe ]; then
        echo "SKIP: mounting a tmpfs is refused here, also in a user namespace;"
        echo "the rows that need one in tst_faults and tst_badinput are skipped"
        exit 77
    fi
    run=()
fi
[ "${1:-}" = --probe ] && exit 0
exec "${run[@]}" "$@"
