#!/usr/bin/env bash
# Copies on several computers sharing one records table through sshfs, in the ways a share goes
# wrong for real: a copy stopped while it holds the lock for longer than the stale time, then
# continued; a computer whose clock runs a minute ahead; a share whose every request and answer
# is slow. Every result reported saved must be in the table once, every result played in it or
# reported left pending, and the table whole. One line of figures per round.
#
# usage: records_adversity.sh RECORDS_WRITER SLOW_PIPE
set -euo pipefail

usage="usage: records_adversity.sh RECORDS_WRITER SLOW_PIPE"
writer=${1:?$usage}
slow_pipe=${2:?$usage}
source "$(dirname "$0")/../share/share_lib.sh"
source "$(dirname "$0")/../share/writers_lib.sh"
command -v faketime >/dev/null || share_skip "faketime is missing (scripts/setup.sh installs it)"
share_sftp_server >/dev/null || share_skip "there is no sftp-server (openssh-server installs it)"

share_start || fail "no SSH server"
for h in 1 2 3 4 5; do
    share_mount "$share_work/m$h" "$share_coherent_options" || fail "sshfs mount $h failed"
done

now() { date +%s.%N; }
# Whether S seconds have passed since the time T (a date +%s.%N).
passed() { awk -v t="$1" -v s="$2" -v now="$(now)" 'BEGIN { exit !(now - t >= s) }'; }

# A copy stops itself right before it replaces the table (a laptop's lid shut, a debugger)
# while three other computers each save five results through their own mounts: they break its
# lock once it has stood unchanged for the stale time. Continued, it must find its lock gone
# and not put its old merge over theirs.
stale=2000
use_folder stopped
start=$(now)
start_writer stopped 1 stall 1 "$stale"
wait_line stopped stopped || fail "the copy did not stop before its replace: $(cat "$share_work/err-stopped")"
stopped_at=$(now)
for h in 2 3 4; do start_writer "host$h" "$h" add "$h" 5 "$stale"; done
wait_writers host2 host3 host4
# However quickly the others were done, it stays stopped for three stale times.
until passed "$stopped_at" $((3 * stale / 1000)); do sleep 0.2; done
[ "$(ps -o stat= -p "${writer_pid[stopped]}" | cut -c1)" = T ] ||
    fail "the stopped copy ran on while the others saved"
kill -CONT "${writer_pid[stopped]}"
wait_writers stopped
check_writers stopped host2 host3 host4
summary "stopped holder" "$start"

# Five computers save at once, one of them with its clock a minute ahead of the others' and of
# the server's.
ahead=$(($( (on_host clock faketime -f +60s date +%s)) - $(date +%s)))
if [ "$ahead" -lt 59 ] || [ "$ahead" -gt 61 ]; then
    fail "faketime -f +60s does not put the clock ahead here (it is $ahead s off)"
fi
use_folder skewed
start=$(now)
for h in 1 2 3 4 5; do
    if [ "$h" -eq 3 ]; then writer_wrap=(faketime -f +60s); fi
    start_writer "host$h" "$h" add "$h" 8
    writer_wrap=()
done
wait_writers host1 host2 host3 host4 host5
check_writers host1 host2 host3 host4 host5
summary "clock 60 s ahead" "$start"

# A live copy on a normal computer holds the lock for three stale times, renewing it, while the
# computer ahead waits to save: to that one the lock must not look a minute old.
start=$(now)
start_writer holder 1 hold $((3 * stale)) "$stale"
wait_held holder || fail "the holder did not take the lock: $(cat "$share_work/err-holder")"
writer_wrap=(faketime -f +60s)
start_writer ahead 3 add 9 1 "$stale"
writer_wrap=()
wait_writers holder ahead
[ "$(cat "$share_work/status-holder")" -eq 0 ] ||
    fail "the computer ahead broke a live copy's lock: $(cat "$share_work/err-holder")"
check_writers ahead
summary "live lock, waiter 60 s ahead" "$start"

# A slow share: four computers each on a mount of their own through a line that holds every
# request back for DELAY ms in all, half on its way out and half on the answer's way back, with
# the game's own stale time and wait.
slow_round() {
    local delay=$1 saves=$2 h start
    use_folder "slow$delay"
    for h in 1 2 3 4; do
        share_mount_slow "$share_work/m$delay-$h" "$slow_pipe" $((delay / 2)) "$share_coherent_options" ||
            fail "slow mount $h failed"
    done
    start=$(now)
    for h in 1 2 3 4; do start_writer "slow$delay-$h" "$delay-$h" add "$h" "$saves"; done
    wait_writers "slow$delay-1" "slow$delay-2" "slow$delay-3" "slow$delay-4"
    check_writers "slow$delay-1" "slow$delay-2" "slow$delay-3" "slow$delay-4"
    summary "slow share, each request $delay ms later" "$start"
}
slow_round 100 2
slow_round 300 1
