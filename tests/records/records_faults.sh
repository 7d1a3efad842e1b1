#!/usr/bin/env bash
# The records side on file systems that fail and lie (tests/share/faultyfs.py mounted over a
# folder of the test's own), under a file-size limit, beside a lock name that a co-user gave to
# a folder of the player's, through the player's own link, and in a folder where one player may
# create files and another may only write the table.
#
# Each case starts from a table of five known entries and plays a few game ends with the fault
# armed; then the fault is cleared and the same player starts the game once more. Whatever the
# fault, no result may be reported saved that the file lacks; after the next start every result
# and the five old entries are in the file and nothing is left pending; where the fault made the
# save fail, the old file stayed byte for byte while it was armed; and no file that is not the
# game's own (those below, in the table's folder and its parent) was changed or removed.
#
# usage: records_faults.sh RECORDS_WRITER [CASE...]    (no CASE: every case; see the table)
# One line for each case: PASS or FAIL, why, and what the writers reported.
set -euo pipefail

usage="usage: records_faults.sh RECORDS_WRITER [CASE...]"
writer=$(realpath "${1:?$usage}")
shift
here=$(cd "$(dirname "$0")" && pwd)
faultyfs=$here/../share/faultyfs.py

skip() {
    echo "SKIP: $*"
    exit 77
}

# The cases on one mount of faultyfs: name | fault, a line of its control file | how the mount
# reads and writes (cached: through the page cache, direct: direct I/O) | what the armed run
# must do: fail (the table stays byte for byte), save (every result saved), or any | the stale
# time the writer is given, if not the game's own (its wait for a busy lock is four times that:
# a lock that can never be made is awaited at every game end).
fault_cases=(
    "fsync-eio|fsync-eio ZelmoraFathers.txt.zelmora-tmp-*|cached|fail"
    "flush-eio|flush-eio ZelmoraFathers.txt.zelmora-tmp-*|cached|fail"
    "rename-eio|rename-eio ZelmoraFathers.txt.zelmora-tmp-*|cached|fail"
    "rename-done-eio|rename-done-eio ZelmoraFathers.txt.zelmora-tmp-*|cached|any"
    "rename-noop|rename-noop ZelmoraFathers.txt.zelmora-tmp-*|cached|fail"
    "write-dropped|write-drop ZelmoraFathers.txt.zelmora-tmp-*|cached|fail"
    "write-dropped-direct|write-drop ZelmoraFathers.txt.zelmora-tmp-*|direct|fail"
    "write-returns-0|write-zero ZelmoraFathers.txt.zelmora-tmp-*|direct|fail"
    "write-enospc|write-enospc ZelmoraFathers.txt.zelmora-tmp-*|cached|fail"
    "owner-close-eio|flush-eio owner|cached|fail|1500"
    "beat-close-eio|flush-eio beat-*|cached|fail|1500"
    "owner-write-returns-0|write-zero owner|direct|fail|1500"
    "table-grows-while-read|grow ZelmoraFathers.txt size=10|direct|fail"
    "rename-needs-fsync|rename-unsynced ZelmoraFathers.txt.zelmora-tmp-*|cached|save"
    "fsync-eio-once|fsync-eio ZelmoraFathers.txt.zelmora-tmp-* times=1|cached|save"
)
# The cases with a procedure of their own (the functions case_NAME below).
other_cases=(rename-held-past-stale mkdir-not-exclusive file-size-limit lock-name-squatted
    lock-name-squatted-owner leftover-sweep-through-link mixed-folder)

declare -A fault_of=() io_of=() expect_of=() stale_of=()
all_cases=()
for row in "${fault_cases[@]}"; do
    IFS='|' read -r name fault io expect stale <<<"$row"
    fault_of[$name]=$fault io_of[$name]=$io expect_of[$name]=$expect stale_of[$name]=$stale
    all_cases+=("$name")
done
all_cases+=("${other_cases[@]}")
wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=("${all_cases[@]}")
for name in "${wanted[@]}"; do
    [[ " ${all_cases[*]} " == *" $name "* ]] || { echo "no case $name; the cases: ${all_cases[*]}"; exit 2; }
done

[ "$(id -u)" -eq 0 ] || skip "the mounts and the second users need root"
[ -c /dev/fuse ] || skip "/dev/fuse is missing: no FUSE here"
python=
for p in /usr/bin/python3 python3; do
    if command -v "$p" >/dev/null && "$p" -c 'import fusepy' 2>/dev/null; then python=$p; break; fi
done
[ -n "$python" ] || skip "fusepy is missing (scripts/setup.sh installs python3-fusepy)"
unmount_tool=$(command -v fusermount3 || command -v fusermount || true)
[ -n "$unmount_tool" ] || skip "fusermount3 is missing (scripts/setup.sh installs fuse3)"
for tool in prlimit setpriv timeout sha256sum; do
    command -v "$tool" >/dev/null || skip "$tool is missing"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-faults.XXXXXX")
# The second users of the mixed folder must reach their folders.
chmod 755 "$work"
: >"$work/mounts" # "PID MOUNTPOINT" of each faultyfs
: >"$work/pids"   # each writer started

cleanup() {
    local status=$? pid mnt
    trap '' PIPE TERM INT
    set +e
    while read -r pid; do kill -9 "$pid" 2>/dev/null; done <"$work/pids"
    while read -r pid mnt; do
        "$unmount_tool" -u "$mnt" 2>/dev/null || "$unmount_tool" -u -z "$mnt" 2>/dev/null
        kill "$pid" 2>/dev/null
    done <"$work/mounts"
    while read -r pid mnt; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
    done <"$work/mounts"
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# --- what every case uses -------------------------------------------------------------------

# Within a case (its folder $dir): a problem is noted and the case goes on to the next check.
problem() { echo "$*" >>"$dir/problems"; }

# The five known entries, and a table file of them: names and scores, CR LF.
old_names=(Arkady Bozhena Cyril Dobrynya Elena)
old_scores=(5000 4000 3000 2000 500)
write_old_table() {
    local i
    for i in 0 1 2 3 4; do printf '%s\r\n %s \r\n' "${old_names[$i]}$2" "${old_scores[$i]}"; done >"$1"
}

# The names in the table file, one a line.
names_in() { LC_ALL=C awk 'NR % 2 == 1 { sub(/\r$/, ""); print }' "$1" 2>/dev/null || true; }

# Files that are not the game's, an hour old, in FOLDER and its parent; their fingerprint.
plant_foreign() {
    local folder=$1 parent
    parent=$(dirname "$folder")
    mkdir -p "$folder/notes"
    echo "keep me" >"$folder/notes/plan.txt"
    echo "my own backup" >"$folder/scores.txt.tmp-backup"
    echo "my own backup of the table" >"$folder/ZelmoraFathers.txt.tmp-backup"
    echo "probe notes" >"$folder/.zelmora-probe-notes"
    echo "probe notes" >"$parent/.zelmora-probe-notes"
    echo "a backup" >"$parent/scores.txt.tmp-backup"
    touch -h -d '1 hour ago' "$folder/notes/plan.txt" "$folder/notes" "$folder/scores.txt.tmp-backup" \
        "$folder/ZelmoraFathers.txt.tmp-backup" "$folder/.zelmora-probe-notes" \
        "$parent/.zelmora-probe-notes" "$parent/scores.txt.tmp-backup"
}
foreign_files() {
    local folder=$1 parent
    parent=$(dirname "$folder")
    echo "$folder/notes" "$folder/notes/plan.txt" "$folder/scores.txt.tmp-backup" \
        "$folder/ZelmoraFathers.txt.tmp-backup" "$folder/.zelmora-probe-notes" \
        "$parent/.zelmora-probe-notes" "$parent/scores.txt.tmp-backup"
}
fingerprint() {
    local f
    for f in "$@"; do
        if [ -d "$f" ]; then
            echo "$f folder $(stat -c '%a %Y' "$f") $(ls -A "$f" | tr '\n' ' ')"
        elif [ -e "$f" ] || [ -L "$f" ]; then
            echo "$f $(stat -c '%a %Y %s' "$f") $(sha256sum <"$f" | cut -c1-16)"
        else
            echo "$f is gone"
        fi
    done
}
check_fingerprint() {
    local before=$1
    shift
    local now
    now=$(fingerprint "$@")
    [ "$now" = "$(cat "$before")" ] ||
        problem "files not the game's own were changed or removed: $(diff <(cat "$before") <(echo "$now") | grep "^>" | sed "s|$work/||g" | head -n 3 | tr "\n" ";")"
}

# The player's records side: records_writer ARGS as the player of HOME, with a time limit, its
# output in $dir/out-TAG, its status in $dir/status-TAG. Before it: WRAP (an array), if set.
wrap=()
play() {
    local tag=$1 home=$2 status=0
    shift 2
    mkdir -p "$home/state"
    HOME=$home XDG_STATE_HOME=$home/state timeout -k 5 150 ${wrap[@]+"${wrap[@]}"} "$writer" "$@" \
        >"$dir/out-$tag" 2>"$dir/err-$tag" &
    echo $! >>"$work/pids"
    wait $! || status=$?
    echo "$status" >"$dir/status-$tag"
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || problem "$tag hung: stopped after 150 s"
    return 0
}
# The same in the background; wait_bg waits for all started so.
bg=()
play_bg() {
    play "$@" &
    bg+=($!)
}
wait_bg() {
    local pid
    for pid in "${bg[@]}"; do wait "$pid" || true; done
    bg=()
}
saved_by() { sed -n 's/^saved //p' "$dir/out-$1" 2>/dev/null || true; }

# Every result that TAG reported saved is in TABLE now.
check_saved_in() {
    local table=$1 tag name names
    shift
    names=$(names_in "$table")
    for tag in "$@"; do
        for name in $(saved_by "$tag"); do
            grep -qxF "$name" <<<"$names" || problem "$tag reported $name saved, but the file lacks it"
        done
    done
}

# After the next start: the file well formed, every result of RESULTS and the old entries in
# it, once, and nothing left pending.
check_final() {
    local table=$1 suffix=$2 tag=$3 names name missing=() twice
    shift 3
    [ "$(cat "$dir/status-$tag" 2>/dev/null)" = 0 ] ||
        problem "the next start left results pending: $(tr '\n' ' ' <"$dir/out-$tag" | head -c 200) $(head -c 200 "$dir/err-$tag")"
    [ -f "$table" ] || { problem "no table at the end"; return; }
    LC_ALL=C awk 'substr($0, length($0)) != "\r" { bad = 1 } END { exit bad || NR % 2 }' "$table" ||
        problem "the table is not whole: $(head -c 120 "$table" | cat -A | tr '\n' ' ')"
    names=$(names_in "$table")
    for name in "$@" "${old_names[@]/%/$suffix}"; do
        grep -qxF "$name" <<<"$names" || missing+=("$name")
    done
    [ ${#missing[@]} -eq 0 ] || problem "lost after the next start: ${missing[*]}"
    twice=$(sort <<<"$names" | uniq -d | tr '\n' ' ')
    [ -z "$twice" ] || problem "in the table twice: $twice"
    [ ! -e "$table.lock" ] || problem "a lock folder stayed behind: $(ls -A "$table.lock" | tr '\n' ' ')"
}

# The folder's mounts: faultyfs over BACKING at MNT with the faults of CTL and the OPTIONS.
mount_faulty() {
    local backing=$1 mnt=$2 ctl=$3 pid
    shift 3
    mkdir -p "$mnt"
    "$python" "$faultyfs" --control "$ctl" --log "$ctl.log" "$@" "$backing" "$mnt" 2>>"$ctl.err" &
    pid=$!
    echo "$pid $mnt" >>"$work/mounts"
    for _ in $(seq 100); do
        grep -qs " $mnt fuse.faultyfs " /proc/mounts && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "faultyfs did not mount $mnt: $(tail -n 3 "$ctl.err")"
    return 1
}
unmount_faulty() {
    local mnt=$1 pid m
    "$unmount_tool" -u "$mnt" 2>/dev/null || "$unmount_tool" -u -z "$mnt" 2>/dev/null || true
    while read -r pid m; do
        [ "$m" = "$mnt" ] || continue
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
        kill "$pid" 2>/dev/null || true
    done <"$work/mounts"
}

# How many calls a fault hit, from its mount's log.
hits() { grep -c "^$1 " "$2.log" 2>/dev/null || true; }

# A folder with the table of the five entries and the foreign files, for a case.
setup_folder() {
    local folder=$1
    mkdir -p "$folder"
    write_old_table "$folder/ZelmoraFathers.txt" ""
    cp -p "$folder/ZelmoraFathers.txt" "$dir/old-table"
    plant_foreign "$folder"
    fingerprint $(foreign_files "$folder") >"$dir/foreign-before"
}

# --- the cases on one faulty mount ------------------------------------------------------------

# Three game ends with the fault armed, the fault cleared, the next start.
fault_case() {
    local name=$1 fault=${fault_of[$1]} io=${io_of[$1]} expect=${expect_of[$1]} options=()
    local back=$dir/back mnt=$dir/mnt ctl=$dir/control
    setup_folder "$back/records"
    [ "$io" = direct ] && options=(--direct-io)
    : >"$ctl"
    mount_faulty "$back" "$mnt" "$ctl" ${options[@]+"${options[@]}"} || { problem "no mount"; return; }
    echo "$fault" >"$ctl"
    play armed "$dir/home" add "$mnt/records" 1 3 ${stale_of[$name]}
    local hit
    hit=$(hits "${fault%% *}" "$ctl")
    if [ "$expect" = save ]; then
        # A fault that hits only a save done wrong: the trap itself must spring.
        mkdir -p "$mnt/trap"
        echo "unsynced" >"$mnt/trap/ZelmoraFathers.txt.zelmora-tmp-trap"
        ! mv "$mnt/trap/ZelmoraFathers.txt.zelmora-tmp-trap" "$mnt/trap/ZelmoraFathers.txt" 2>/dev/null ||
            [ "${fault%% *}" != rename-unsynced ] || problem "the fault does not catch a rename without fsync"
        rm -rf "$mnt/trap"
    else
        [ "$hit" -gt 0 ] || problem "the fault never hit (the call it fails was never made): nothing was tested"
    fi
    check_saved_in "$back/records/ZelmoraFathers.txt" armed
    case $expect in
        fail)
            cmp -s "$dir/old-table" "$back/records/ZelmoraFathers.txt" ||
                problem "the table was changed while the save could not succeed: $(names_in "$back/records/ZelmoraFathers.txt" | tr '\n' ' ' | head -c 120)$(od -An -c -N 16 "$back/records/ZelmoraFathers.txt" | tr -s ' ')"
            ;;
        save)
            [ "$(saved_by armed | wc -l)" -eq 3 ] ||
                problem "not every result saved where the file system lets the save succeed: $(tr '\n' ' ' <"$dir/out-armed")"
            ;;
    esac
    : >"$ctl"
    play next "$dir/home" start "$mnt/records"
    check_final "$back/records/ZelmoraFathers.txt" "" next w1-1 w1-2 w1-3
    check_fingerprint "$dir/foreign-before" $(foreign_files "$back/records")
    unmount_faulty "$mnt"
    echo "$(saved_by armed | wc -l) of 3 reported saved while armed, the fault hit $hit calls" >"$dir/summary"
}

# --- the cases with a procedure of their own ----------------------------------------------------

# A holder's rename stuck for 10 s on its way to the server (longer than the stale time) while a
# copy on another computer waits for the lock: the holder's lock must stay visibly alive, so the
# waiter never breaks it and no result reported saved is lost.
case_rename-held-past-stale() {
    local back=$dir/back
    setup_folder "$back/records"
    : >"$dir/c1"
    : >"$dir/c2"
    mount_faulty "$back" "$dir/m1" "$dir/c1" || { problem "no mount"; return; }
    mount_faulty "$back" "$dir/m2" "$dir/c2" || { problem "no mount"; return; }
    echo "rename-hold ZelmoraFathers.txt.zelmora-tmp-* seconds=10 times=1" >"$dir/c1"
    play_bg holder "$dir/home1" add "$dir/m1/records" 1 1
    for _ in $(seq 300); do
        grep -qs "^rename-hold rename" "$dir/c1.log" && break
        sleep 0.1
    done
    grep -qs "^rename-hold rename" "$dir/c1.log" || problem "the holder never reached its rename"
    play_bg waiter "$dir/home2" add "$dir/m2/records" 2 3
    wait_bg
    check_saved_in "$back/records/ZelmoraFathers.txt" holder waiter
    : >"$dir/c1"
    play next1 "$dir/home1" start "$dir/m1/records"
    play next2 "$dir/home2" start "$dir/m2/records"
    check_final "$back/records/ZelmoraFathers.txt" "" next2 w1-1 w2-1 w2-2 w2-3
    [ "$(cat "$dir/status-next1")" = 0 ] || problem "the holder's next start left results pending"
    check_fingerprint "$dir/foreign-before" $(foreign_files "$back/records")
    unmount_faulty "$dir/m1"
    unmount_faulty "$dir/m2"
    echo "holder saved $(saved_by holder | wc -l) of 1, waiter $(saved_by waiter | wc -l) of 3" >"$dir/summary"
}

# A computer whose client answers mkdir with 0 where the folder exists (it does not see the
# folder yet and passes the mkdir on as a plain create): the game there "makes" the lock folder
# that a copy on another computer holds, and only the
# exclusive creation of the owner file keeps the two apart. The holder must keep its lock, the
# other copy wait for it and then save.
case_mkdir-not-exclusive() {
    local back=$dir/back
    setup_folder "$back/records"
    : >"$dir/c1"
    echo "mkdir-always ZelmoraFathers.txt.lock times=1" >"$dir/c2"
    mount_faulty "$back" "$dir/m1" "$dir/c1" || { problem "no mount"; return; }
    mount_faulty "$back" "$dir/m2" "$dir/c2" || { problem "no mount"; return; }
    play_bg holder "$dir/home1" hold "$dir/m1/records" 3000
    for _ in $(seq 100); do
        grep -qsx held "$dir/out-holder" && break
        sleep 0.1
    done
    grep -qsx held "$dir/out-holder" || problem "the holder did not take the lock: $(cat "$dir/err-holder")"
    play_bg waiter "$dir/home2" add "$dir/m2/records" 2 3
    wait_bg
    [ "$(hits mkdir-always "$dir/c2")" -gt 0 ] ||
        problem "mkdir never answered 0 over the holder's lock folder: nothing was tested"
    [ "$(cat "$dir/status-holder")" = 0 ] ||
        problem "the holder lost its lock to the copy whose mkdir was not exclusive: $(cat "$dir/err-holder")"
    check_saved_in "$back/records/ZelmoraFathers.txt" waiter
    [ "$(saved_by waiter | wc -l)" -eq 3 ] || problem "the waiter did not save all 3 once the lock was free"
    : >"$dir/c2"
    play next "$dir/home2" start "$dir/m2/records"
    check_final "$back/records/ZelmoraFathers.txt" "" next w2-1 w2-2 w2-3
    check_fingerprint "$dir/foreign-before" $(foreign_files "$back/records")
    unmount_faulty "$dir/m1"
    unmount_faulty "$dir/m2"
    echo "mkdir answered 0 over the held lock $(hits mkdir-always "$dir/c2") times; holder status $(cat "$dir/status-holder"), waiter saved $(saved_by waiter | wc -l) of 3" >"$dir/summary"
}

# A file-size limit below the new table's size: the write fails with EFBIG (the game ignores
# SIGXFSZ), the old table stays, the result waits, and the next start without the limit stores
# it. The old entries' long names make the table larger than the lock's own small files.
case_file-size-limit() {
    local folder=$dir/game suffix=-of-the-long-winter-evenings-by-the-stove-with-a-cup-of-tea-and-no-network-at-all
    mkdir -p "$folder"
    write_old_table "$folder/ZelmoraFathers.txt" "$suffix"
    cp -p "$folder/ZelmoraFathers.txt" "$dir/old-table"
    plant_foreign "$folder"
    fingerprint $(foreign_files "$folder") >"$dir/foreign-before"
    local limit
    limit=$(stat -c %s "$folder/ZelmoraFathers.txt")
    wrap=(prlimit "--fsize=$limit")
    play armed "$dir/home" add "$folder" 1 2
    wrap=()
    local status
    status=$(cat "$dir/status-armed")
    [ "$status" -lt 128 ] || problem "the game died of signal $((status - 128)) under the file-size limit"
    check_saved_in "$folder/ZelmoraFathers.txt" armed
    cmp -s "$dir/old-table" "$folder/ZelmoraFathers.txt" || problem "the table was changed by a write that could not succeed"
    [ ! -e "$folder/ZelmoraFathers.txt.lock" ] || problem "the lock folder stayed behind after the failed save"
    play next "$dir/home" start "$folder"
    check_final "$folder/ZelmoraFathers.txt" "$suffix" next w1-1 w1-2
    check_fingerprint "$dir/foreign-before" $(foreign_files "$folder")
    echo "limit $limit bytes: status $status, $(saved_by armed | wc -l) of 2 reported saved" >"$dir/summary"
}

# A folder of the player's that a co-user renamed to the lock's name: never emptied. The save
# waits for it and the result stays pending; once the folder is moved away, the next start
# stores the result. The short stale time makes the wait short; it is long enough for the game
# to take an abandoned lock of its own for abandoned.
squatted() {
    local folder=$dir/game lock=$dir/game/ZelmoraFathers.txt.lock
    setup_folder "$folder"
    mkdir "$lock"
    local f
    for f in "$@"; do echo "the player's $f" >"$lock/$f"; done
    touch -d '1 hour ago' "$lock"/* "$lock"
    fingerprint "$lock" "${@/#/$lock/}" >"$dir/lock-before"
    play armed "$dir/home" add "$folder" 1 1 1500
    check_fingerprint "$dir/lock-before" "$lock" "${@/#/$lock/}"
    check_saved_in "$folder/ZelmoraFathers.txt" armed
    grep -qx "pending w1-1" "$dir/out-armed" || problem "the result was not reported pending while the lock's name was taken"
    [ ! -e "$lock" ] || mv "$lock" "$folder/moved-away"
    play next "$dir/home" start "$folder"
    check_final "$folder/ZelmoraFathers.txt" "" next w1-1
    for f in "$@"; do
        [ -f "$folder/moved-away/$f" ] || problem "$f of the folder at the lock's name is gone"
    done
    check_fingerprint "$dir/foreign-before" $(foreign_files "$folder")
    echo "$(saved_by armed | wc -l) of 1 reported saved while the folder stood there" >"$dir/summary"
}
case_lock-name-squatted() { squatted letter.txt photo.jpg; }
# The same with files that look like a lock's beside one of the player's.
case_lock-name-squatted-owner() { squatted owner beat-0123456789abcdef0123456789abcdef diary.txt; }

# The player's own link at the table's name leads to a file in their home: the leftover sweep
# in that folder leaves the files there that are not the game's.
case_leftover-sweep-through-link() {
    local home=$dir/home folder=$dir/game
    mkdir -p "$home" "$folder"
    write_old_table "$home/scores.txt" ""
    ln -s "$home/scores.txt" "$folder/ZelmoraFathers.txt"
    echo "my backup" >"$home/scores.txt.tmp-backup"
    echo "my notes" >"$home/.zelmora-probe-notes"
    touch -d '1 hour ago' "$home/scores.txt.tmp-backup" "$home/.zelmora-probe-notes"
    fingerprint "$home/scores.txt.tmp-backup" "$home/.zelmora-probe-notes" >"$dir/foreign-before"
    play armed "$home" add "$folder" 1 2
    [ "$(saved_by armed | wc -l)" -eq 2 ] || problem "not every result saved through the link: $(tr '\n' ' ' <"$dir/out-armed")"
    [ -L "$folder/ZelmoraFathers.txt" ] || problem "the link was replaced by a file"
    play next "$home" start "$folder"
    check_final "$home/scores.txt" "" next w1-1 w1-2
    check_fingerprint "$dir/foreign-before" "$home/scores.txt.tmp-backup" "$home/.zelmora-probe-notes"
    echo "$(saved_by armed | wc -l) of 2 reported saved" >"$dir/summary"
}

# A folder where two players may create files (group creators, folder 0775) and two others may
# only write the table itself (0666), all four saving at once, the creators with umask 077. No
# result reported saved may be missing; after each player's next start none is lost; the table
# keeps its mode.
case_mixed-folder() {
    local folder=$dir/shared group=64100 u count=20
    mkdir -p "$folder"
    write_old_table "$folder/ZelmoraFathers.txt" ""
    chown "0:$group" "$folder"
    chmod 0775 "$folder"
    chmod 0666 "$folder/ZelmoraFathers.txt"
    # uid: the creators 64101 and 64103 (in the group), the table writers 64102 and 64104.
    for u in 1 2 3 4; do
        mkdir -p "$dir/home$u"
        chown "6410$u:6410$u" "$dir/home$u"
        chmod 700 "$dir/home$u"
    done
    mixed_play() {
        local u=$1 groups=--clear-groups
        shift
        [ $((u % 2)) -eq 1 ] && groups=--groups=$group
        wrap=(setpriv "--reuid=6410$u" "--regid=6410$u" "$groups" --)
        [ $((u % 2)) -eq 1 ] && wrap=(sh -c 'umask 077 && exec "$@"' sh "${wrap[@]}")
        play "$@"
        wrap=()
    }
    local start
    start=$(date +%s)
    for u in 1 2 3 4; do
        mixed_play "$u" "u$u" "$dir/home$u" add "$folder" "$u" "$count" &
        bg+=($!)
    done
    wait_bg
    local took=$(($(date +%s) - start))
    check_saved_in "$folder/ZelmoraFathers.txt" u1 u2 u3 u4
    local lost=() names results=() saved
    names=$(names_in "$folder/ZelmoraFathers.txt")
    for u in 1 2 3 4; do
        for name in $(saved_by "u$u"); do grep -qxF "$name" <<<"$names" || lost+=("$name"); done
    done
    [ "$(stat -c %a "$folder/ZelmoraFathers.txt")" = 666 ] ||
        problem "the table's mode became $(stat -c %a "$folder/ZelmoraFathers.txt") (a creator's umask 077)"
    for u in 1 2 3 4; do
        mixed_play "$u" "next$u" "$dir/home$u" start "$folder"
        [ "$(cat "$dir/status-next$u")" = 0 ] || problem "u$u's next start left results pending"
        results+=($(seq -f "w$u-%g" "$count"))
    done
    check_final "$folder/ZelmoraFathers.txt" "" next4 "${results[@]}"
    local line=""
    for u in 1 2 3 4; do
        saved=$(saved_by "u$u" | wc -l)
        line+="u$u ($([ $((u % 2)) -eq 1 ] && echo creates || echo "writes in place")): $saved saved, $(grep -c "^w$u-" <<<"$names" || true) in the file; "
    done
    echo "${line}saved but missing: ${#lost[@]}; $took s" >"$dir/summary"
}

# --- running them -----------------------------------------------------------------------------

run_case() {
    local name=$1 start
    dir=$work/$name
    mkdir -p "$dir"
    : >"$dir/problems"
    start=$(date +%s)
    if [ -n "${fault_of[$name]:-}" ]; then fault_case "$name"; else "case_$name"; fi
    echo "$(($(date +%s) - start))" >"$dir/took"
}

# FUSE mounts may not be allowed here (a container without the right): found out once.
probe=$work/probe
mkdir -p "$probe/back"
: >"$probe/c"
if ! dir=$probe mount_faulty "$probe/back" "$probe/mnt" "$probe/c" >/dev/null; then
    grep -qiE 'fuse: (device not found|failed to open /dev/fuse)|not permitted|permission denied' "$probe/c.err" &&
        skip "FUSE mounts are not allowed here: $(tail -n 1 "$probe/c.err")"
    echo "FAIL: faultyfs does not mount: $(tail -n 5 "$probe/c.err")"
    exit 1
fi
unmount_faulty "$probe/mnt"

declare -A case_pid=()
for name in "${wanted[@]}"; do
    (run_case "$name") >"$work/$name.log" 2>&1 &
    case_pid[$name]=$!
done
failed=0
for name in "${wanted[@]}"; do
    wait "${case_pid[$name]}" || echo "problem in the procedure of $name" >>"$work/$name/problems"
    d=$work/$name
    summary=$(cat "$d/summary" 2>/dev/null || echo "no summary: $(tail -n 2 "$work/$name.log" | tr '\n' ' ')")
    if [ -s "$d/problems" ]; then
        failed=$((failed + 1))
        echo "FAIL $name ($(cat "$d/took" 2>/dev/null || echo ?) s): $summary"
        sed 's/^/    /' "$d/problems"
    else
        echo "PASS $name ($(cat "$d/took") s): $summary"
    fi
done
[ "$failed" -eq 0 ] || { echo "$failed of ${#wanted[@]} cases failed"; exit 1; }
echo "all ${#wanted[@]} cases passed"
