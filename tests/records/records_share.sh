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

pids=()
cleanup() {
    local status=$? p
    # Whatever happens to the output, everything started here is stopped.
    trap '' PIPE
    set +e
    for p in "${pids[@]}"; do
        kill -9 "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ]; then
        echo "--- writers' output ---"
        tail -n 3 "$share_work"/out-* 2>/dev/null || true
        echo "--- table ---"
        cat -A "$share_dir/ZelmoraFathers.txt" 2>/dev/null | head -n 40 || true
    fi
    share_cleanup
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

share_start || fail "no SSH server"
for h in 1 2 3 4; do
    share_mount "$share_work/m$h" "$share_coherent_options" || fail "sshfs mount $h failed"
done
table=$share_dir/ZelmoraFathers.txt

# Starts records_writer ARGS... on host NAME with the folder of mount M (and the subfolder
# SUB of the share); its output in out-NAME.
run_writer() {
    local name=$1 mount=$2
    shift 2
    on_host "$name" "$writer" "$1" "$share_work/m$mount${sub:+/$sub}" "${@:2}" \
        >"$share_work/out-$name" 2>&1 &
    pids+=($!)
}
sub=
# Checks what the writers on the named hosts reported against the table on the server.
check_reports() {
    local name entry
    for name in "$@"; do
        while read -r word entry; do
            case $word in
                saved) grep -qx "$entry"$'\r' "$table" || fail "$name reported $entry saved, but it is not in the table" ;;
                failed) fail "$name could not save $entry" ;;
            esac
        done <"$share_work/out-$name"
    done
}
# Waits up to 10 s for the writer on host $1 to say it holds the lock.
wait_held() {
    for _ in $(seq 100); do
        grep -q held "$share_work/out-$1" && return 0
        sleep 0.1
    done
    return 1
}

present() { grep -c "^w[0-9]*-[0-9]*"$'\r$' "$table" || true; }

# Twenty overlapping saves from each of the numbered hosts, each through its own mount, and every
# save checked as reported.
save_from() {
    local started=() h p
    for h in "$@"; do
        run_writer "host$h" "$h" add "$h" 20
        started+=($!)
    done
    for p in "${started[@]}"; do wait "$p" || true; done
    check_reports "${@/#/host}"
}

# Four computers, twenty games each, the saves overlapping.
save_from 1 2 3 4
[ "$(present)" -eq 80 ] || fail "$(present) of 80 results in the table"
echo "4 computers x 20 saves: all 80 results in the table, every save reported done"

# A copy on a fifth computer dies while it holds the lock; three others go on saving.
run_writer host5 1 hold 0
holder=$!
wait_held host5 || fail "the fifth computer did not take the lock"
kill -9 "$holder"
wait "$holder" 2>/dev/null || true
[ -e "$table.lock" ] || fail "the killed copy left no lock behind"
started=()
for h in 2 3 4; do
    run_writer "host$h" "$h" add "$((h + 4))" 5
    started+=($!)
done
for p in "${started[@]}"; do wait "$p" || true; done
check_reports host2 host3 host4
[ "$(present)" -eq 95 ] || fail "$(present) of 95 results in the table after the killed copy"
echo "a lock left by a copy killed on another computer was broken: all 95 results kept"

# A slow writer holds the lock for over twice the stale time, renewing it, while another
# computer waits to save: its lock must not be broken under it.
run_writer host6 1 hold 15000
slow=$!
wait_held host6 || true
run_writer host7 2 add 9 1
waiting=$!
status=0
wait "$slow" || status=$?
[ "$status" -eq 0 ] || fail "the slow writer's lock was broken while it was at work: $(cat "$share_work/out-host6")"
wait "$waiting" || true
check_reports host7
[ "$(present)" -eq 96 ] || fail "$(present) of 96 results in the table after the slow writer"
echo "a slow live writer kept its lock; the waiting computer saved after it"

# The same overlapping saves through four mounts with sshfs's default caches, in a folder of
# their own on the share.
mkdir "$share_dir/defaults"
for h in 5 6 7 8; do share_mount "$share_work/m$h" "" || fail "sshfs mount $h failed"; done
table=$share_dir/defaults/ZelmoraFathers.txt
sub=defaults
save_from 5 6 7 8
[ "$(present)" -eq 80 ] || fail "$(present) of 80 results in the table with sshfs's default caches"
echo "with sshfs's default caches: all 80 results in the table, every save reported done"
