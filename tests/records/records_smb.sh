#!/usr/bin/env bash
# Copies on four computers sharing one records table through an SMB share: Samba on the
# loopback address of a network namespace of its own, mounted four times with smbnetfs (the
# FUSE client a desktop's file manager also stands on), each client and each writer with a host
# name of its own. Once with smbnetfs's defaults and once without its caches; then a copy killed
# while it holds the lock, which the others must break after the stale time. Every result
# reported saved must be in the table once, every result played in it or reported left
# pending, and the table whole. One line of figures per round.
#
# usage: records_smb.sh RECORDS_WRITER
set -euo pipefail

writer=${1:?usage: records_smb.sh RECORDS_WRITER}
source "$(dirname "$0")/../share/smb_lib.sh"
source "$(dirname "$0")/../share/writers_lib.sh"

share_start || fail "no Samba server"

# Each round on four mounts of its own, in a folder of its own: its name, its mount options.
rounds=(
    "smbnetfs defaults|"
    "smbnetfs without caches|$share_coherent_options"
)
mounted=0
for round in "${rounds[@]}"; do
    label=${round%%|*}
    for h in 1 2 3 4; do
        share_mount "$share_work/m$((mounted + h))" "${round#*|}" "host$h" ||
            fail "$label: smbnetfs mount $h failed"
    done
    use_folder "$(echo "$label" | tr ' ' -)"
    start=$(date +%s.%N)
    # Four computers, twenty games each, the saves overlapping.
    for h in 1 2 3 4; do start_writer "host$h" "$((mounted + h))" add "$h" 20; done
    wait_writers host1 host2 host3 host4
    check_writers host1 host2 host3 host4
    # Lost or pending results are what the check is for; a share that takes none at all is not.
    [ "$tally_saved" -gt 0 ] || fail "$label: not one of 80 results saved: $(cat "$share_work"/err-host*)"
    summary "$label" "$start"
    mounted=$((mounted + 4))
done

# A copy on host1 dies while it holds the lock; the three other computers each save five
# results meanwhile, through the first round's mounts, with the game's own stale time and wait.
use_folder killed
start=$(date +%s.%N)
kill_holder host1 1
for h in 2 3 4; do start_writer "host$h" "$h" add "$((h + 4))" 5; done
wait_writers host2 host3 host4
expect_all_saved host2 host3 host4
summary "smbnetfs defaults, a holder killed" "$start"
