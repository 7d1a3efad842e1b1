#!/usr/bin/env bash
# Four copies of the game on four computers, started from one program folder on a network
# share mounted four times, each copy with a host name of its own: an SFTP share on the loopback
# address through sshfs, or (smb) a Samba share through smbnetfs, both without client caches.
# Each game is dropped to its end; the four name dialogs wait with a name typed, then Enter is
# pressed in all four at once. All four names must be in the table once the four copies have
# saved.
#
# usage: e2e_share.sh PROGRAM [SCREENSHOT_DIR [sshfs|smb]]
set -euo pipefail

usage="usage: e2e_share.sh PROGRAM [SCREENSHOT_DIR [sshfs|smb]]"
program=${1:?$usage}
shots=${ZELMORA_SCREENSHOTS:-${2:-}}
kind=${3:-sshfs}
case $kind in
    sshfs) share_lib=share_lib.sh shot_prefix=share ;;
    smb) share_lib=smb_lib.sh shot_prefix=share-smb ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
# The share first: smb_lib.sh starts this script once more inside namespaces of its own.
source "$(dirname "$0")/../share/$share_lib"
source "$(dirname "$0")/lib.sh"
# The copies first, then the share they run from, then lib.sh's X server and the rest.
copies=()
stop_all() {
    local status=$? p
    for p in "${copies[@]}"; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    share_cleanup
    (exit "$status")
    cleanup
}
trap stop_all EXIT

start_display
share_start || fail "no SSH server"
cp "$program" "$share_dir/"
if [ -d "$(dirname "$program")/sound" ]; then cp -r "$(dirname "$program")/sound" "$share_dir/"; fi
shared_records=$share_dir/ZelmoraFathers.txt

mains=()
for h in 1 2 3 4; do
    share_mount "$share_work/m$h" "$share_coherent_options" || fail "$kind mount $h failed"
    copy=$(share_path "$share_work/m$h")/$(basename "$program")
    # An SMB server keeps no execute bit of a file copied in: the player sets it on the share.
    [ "$h" -gt 1 ] || chmod 755 "$copy" || fail "cannot make the program on the share executable"
    (cd "$work/elsewhere" 2>/dev/null || cd /; on_host "host$h" env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
        LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
        "$copy") >"$work/zelmora-$h.log" 2>&1 &
    copies+=($!)
    pids+=($!)
done
for h in 1 2 3 4; do
    pid=${copies[h - 1]}
    main=
    until=$((SECONDS + 60))
    while [ -z "$main" ]; do
        kill -0 "$pid" 2>/dev/null || fail "copy $h ended before its window appeared"
        [ "$SECONDS" -lt "$until" ] || fail "the main window of copy $h did not appear"
        main=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Zelmora XII VELK$' 2>/dev/null |
            head -n1 || true)
        [ -n "$main" ] || sleep 0.2
    done
    mains+=("$main")
    log "copy $h (pid $pid, host$h) shows its main window $main"
done
wait_for 20 test -s "$shared_records" || fail "no records table on the share"

# Each game in turn: Down drops the figures until the name dialog comes; a name is typed.
dialogs=()
for h in 1 2 3 4; do
    pid=${copies[h - 1]}
    xdotool windowactivate --sync "${mains[h - 1]}" 2>/dev/null || xdotool windowfocus --sync "${mains[h - 1]}"
    drop_until_name_dialog "$pid" "copy $h"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool type --delay 50 "host$h"
    dialogs+=("$dialog")
    log "copy $h: game over after $drops drops, name dialog $dialog with host$h typed"
done
shot "$shot_prefix-name-dialogs"

# Enter in the four dialogs at the same moment.
senders=()
for h in 1 2 3 4; do
    d=$(xdotool search --all --onlyvisible --pid "${copies[h - 1]}" --name '^ZelmoraPro$' | head -n1)
    [ -n "$d" ] || fail "the name dialog of copy $h is gone"
    dialogs[h - 1]=$d
done
# The key goes to each dialog directly; its release may find the dialog already gone.
for d in "${dialogs[@]}"; do
    xdotool key --window "$d" Return 2>/dev/null &
    senders+=($!)
done
for p in "${senders[@]}"; do wait "$p" || true; done
for h in 1 2 3 4; do
    d=${dialogs[h - 1]}
    wait_for 15 sh -c "! xdotool search --all --onlyvisible --pid ${copies[h - 1]} --name '^ZelmoraPro\$' | grep -qx '$d'" ||
        fail "the name dialog of copy $h did not close on Enter"
done
log "Enter pressed in the four dialogs"

# Each copy writes the table before it asks whether to play again (Enter may answer that
# question as well); the copies are stopped with the test.
all_four() {
    local h
    for h in 1 2 3 4; do grep -qx "host$h"$'\r' "$shared_records" || return 1; done
}
wait_for 30 all_four || true
shot "$shot_prefix-after-enter"

expect_crlf "$shared_records"
for h in 1 2 3 4; do
    grep -qx "host$h"$'\r' "$shared_records" || fail "the result of copy $h is lost: $(cat -A "$shared_records")"
done
grep -qx $'Tavik\r' "$shared_records" || fail "the fresh entry is lost: $(cat -A "$shared_records")"
[ "$(wc -l <"$shared_records")" -eq 10 ] || fail "not five entries: $(cat -A "$shared_records")"
log "all four names in the shared table; passed in $((SECONDS - started)) s"
