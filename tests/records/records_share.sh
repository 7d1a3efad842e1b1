#!/usr/bin/env bash
# Copies on four computers sharing one records table through a network folder: an SFTP share
# on the loopback address mounted four times with sshfs, each writer with a host name of its
# own. Every result must be in the table, every save reported as it went, a lock left by a
# copy killed on another computer broken after the stale time, and a slow live writer's lock
# kept.
#
# usage: records_share.sh RECORDS_WRITER
set -euo pipefail

writer=${1:?usage: records_share.sh RECORDS_WRITER}
source "$(dirname "$0")/../share/share_lib.sh"
source "$(dirname "$0")/../share/writers_lib.sh"

share_start || fail "no SSH server"
for h in 1 2 3 4; do
    share_mount "$share_work/m$h" "$share_coherent_options" || fail "sshfs mount $h failed"
done

# Twenty overlapping saves from each of the numbered hosts, each through its own mount, and every
# save checked as reported.
save_from() {
    local h
    for h in "$@"; do start_writer "host$h" "$h" add "$h" 20; done
    wait_writers "${@/#/host}"
    expect_all_saved "${@/#/host}"
}

# Four computers, twenty games each, the saves overlapping.
save_from 1 2 3 4
[ "$(present)" -eq 80 ] || fail "$(present) of 80 results in the table"
echo "4 computers x 20 saves: all 80 results in the table, every save reported done"

# A copy on a fifth computer dies while it holds the lock; three others go on saving.
kill_holder host5 1
for h in 2 3 4; do start_writer "host$h" "$h" add "$((h + 4))" 5; done
wait_writers host2 host3 host4
expect_all_saved host2 host3 host4
[ "$(present)" -eq 95 ] || fail "$(present) of 95 results in the table after the killed copy"
echo "a lock left by a copy killed on another computer was broken: all 95 results kept"

# A slow writer holds the lock for over twice the stale time, renewing it, while another
# computer waits to save: its lock must not be broken under it.
start_writer host6 1 hold 15000
wait_held host6 || true
start_writer host7 2 add 9 1
wait_writers host6
[ "$(cat "$share_work/status-host6")" -eq 0 ] ||
    fail "the slow writer's lock was broken while it was at work: $(cat "$share_work"/*-host6)"
wait_writers host7
expect_all_saved host7
[ "$(present)" -eq 96 ] || fail "$(present) of 96 results in the table after the slow writer"
echo "a slow live writer kept its lock; the waiting computer saved after it"

# The same overlapping saves through four mounts with sshfs's default caches, in a folder of
# their own on the share.
use_folder defaults
for h in 5 6 7 8; do share_mount "$share_work/m$h" "" || fail "sshfs mount $h failed"; done
save_from 5 6 7 8
[ "$(present)" -eq 80 ] || fail "$(present) of 80 results in the table with sshfs's default caches"
echo "with sshfs's default caches: all 80 results in the table, every save reported done"
