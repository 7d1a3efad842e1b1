# records_writer copies on several computers of a share, and what their reports and the table
# must agree on. Sourced by the records share scripts after share_lib.sh or smb_lib.sh, with
# writer (the records_writer program) set; mounts are "$share_work/m<n>". Installs the EXIT
# trap, which stops the writers and then the share.
#
#   use_folder SUB                 the writers' folder: SUB on the share ("" for its top)
#   run_writer NAME M ARGS... &    records_writer ARGS on host NAME through mount M, under
#                                  the command in the array writer_wrap if one is set
#   start_writer NAME M ARGS...    the same in the background, its id in writer_pid[NAME]
#   wait_writers NAME...           waits for them; each one's status kept
#   wait_line NAME LINE            waits up to 20 s for the writer on NAME to print LINE
#   kill_holder NAME M             a copy on host NAME takes the lock and is killed holding it
#   check_table                    the table is whole
#   check_writers NAME...          every report against the table; counts for summary
#   expect_all_saved NAME...       and every result of theirs reported saved, none left
#   summary WHAT [START]           "WHAT: S saved, P pending at the end, K kept of N, T s"
#                                  (T: seconds since START, a date +%s.%N)
#   present                        how many writers' results the table holds
#
# A writer's report (records_writer add and stall): "saved NAME" once NAME is in the file,
# "pending NAME" while it is not yet, "left NAME" at the end for those still not stored, and
# last the number saved; it ends with 0 only when nothing is left.

declare -A writer_pid=()
writer_wrap=()
sub=
table=$share_dir/ZelmoraFathers.txt

cleanup() {
    local status=$? p
    # Whatever happens to the output, everything started here is stopped, a wrapper's child too.
    trap '' PIPE
    set +e
    for p in "${writer_pid[@]}"; do
        pkill -9 -P "$p" 2>/dev/null || true
        kill -9 "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
        echo "--- writers' output ---"
        tail -n 3 "$share_work"/out-* 2>/dev/null || true
        echo "--- table ---"
        cat -A "$table" 2>/dev/null | head -n 40 || true
    fi
    share_cleanup
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

use_folder() {
    sub=$1
    mkdir -p "$share_dir${sub:+/$sub}"
    table=$share_dir${sub:+/$sub}/ZelmoraFathers.txt
}

# Run it in the background; $! is the writer (or its wrapper). "add ID COUNT" and "stall ID"
# list the names it will enter.
run_writer() {
    local name=$1 mount=$2 folder
    shift 2
    folder=$(share_path "$share_work/m$mount")${sub:+/$sub}
    # A writer that stops itself does so in a session of its own: in the test's process group
    # the kernel would end it with SIGHUP should that group lose its last parent outside it
    # while it is stopped (a test run started from a shell that has gone).
    local session=()
    case $1 in
        add) seq -f "w$2-%g" "$3" >"$share_work/names-$name" ;;
        stall)
            echo "w$2-1" >"$share_work/names-$name"
            session=(setsid)
            ;;
        *) : >"$share_work/names-$name" ;;
    esac
    on_host "$name" ${session[@]+"${session[@]}"} ${writer_wrap[@]+"${writer_wrap[@]}"} "$writer" "$1" \
        "$folder" "${@:2}" >"$share_work/out-$name" 2>"$share_work/err-$name"
}
# Starts the writer through run_writer and remembers its id under its host name.
start_writer() {
    run_writer "$@" &
    writer_pid[$1]=$!
}

wait_writers() {
    local name status
    for name in "$@"; do
        status=0
        wait "${writer_pid[$name]}" || status=$?
        echo "$status" >"$share_work/status-$name"
        unset "writer_pid[$name]"
    done
}

wait_line() {
    for _ in $(seq 200); do
        grep -qx "$2" "$share_work/out-$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
wait_held() { wait_line "$1" held; }

# The holder leaves whatever its lock is made of behind, with nobody to remove it. It runs in
# a process-id namespace of its own, as on another computer: its process id tells the others
# nothing, only the stale time can.
kill_holder() {
    local name=$1 before
    before=$(ls -A "$share_dir${sub:+/$sub}")
    writer_wrap=(unshare --pid --fork --kill-child)
    start_writer "$name" "$2" hold 0
    writer_wrap=()
    wait_held "$name" || fail "$name did not take the lock: $(cat "$share_work/err-$name")"
    kill -9 "${writer_pid[$name]}"
    wait "${writer_pid[$name]}" 2>/dev/null || true
    unset "writer_pid[$name]"
    [ "$(ls -A "$share_dir${sub:+/$sub}")" != "$before" ] || fail "the killed copy on $name left no lock behind"
}

# The table is whole: CR LF lines, a name and a score for each entry, best first, no name
# twice, and each writer's result with the score it was entered with.
check_table() {
    [ -s "$table" ] || fail "no records table at $table"
    [ "$(tail -c 1 "$table" | od -An -tx1 | tr -d ' ')" = 0a ] || fail "the table's last line has no end"
    local problem
    problem=$(LC_ALL=C awk '
        substr($0, length($0)) != "\r" { print "line " NR " does not end with CR LF"; exit }
        { line = substr($0, 1, length($0) - 1) }
        index(line, "\r") { print "line " NR " holds a CR of its own"; exit }
        NR % 2 == 1 { name = line; if (seen[name]++) { print "\"" name "\" is in the table twice"; exit } }
        NR % 2 == 0 {
            if (line !~ /^ *-?[0-9]+ *$/) { print "line " NR " (score of \"" name "\") is \"" line "\""; exit }
            if (NR > 2 && line + 0 > last) { print "\"" name "\" with " line " stands below " last; exit }
            last = line + 0
            if (name ~ /^w[0-9]+-[0-9]+$/) {
                split(substr(name, 2), part, "-")
                if (line + 0 != part[1] * 1000 + part[2]) { print "\"" name "\" has the score " line; exit }
            }
        }
        END { if (NR % 2) print "an odd number of lines (" NR "): an entry is torn" }' "$table")
    [ -z "$problem" ] || fail "the table is not well formed: $problem"
}

# Counts over the writers checked since the last summary.
tally_saved=0 tally_left=0 tally_kept=0 tally_names=0

check_writers() {
    check_table
    local -A times=() saved=() left=()
    local name entry word count last status
    while read -r count entry; do times[$entry]=$count; done < <(
        LC_ALL=C awk 'NR % 2 == 1 { sub(/\r$/, ""); print }' "$table" | sort | uniq -c)
    for name in "$@"; do
        saved=()
        left=()
        last=
        while read -r word entry; do
            case $word in
                saved)
                    [ -z "${saved[$entry]:-}" ] || fail "$name reported $entry saved twice"
                    saved[$entry]=1
                    ;;
                left) left[$entry]=1 ;;
            esac
            last=$word
        done <"$share_work/out-$name"
        for entry in "${!saved[@]}"; do
            [ "${times[$entry]:-0}" -eq 1 ] ||
                fail "$name reported $entry saved, but the table holds it ${times[$entry]:-0} times"
            [ -z "${left[$entry]:-}" ] || fail "$name reported $entry saved and then left pending"
        done
        while read -r entry; do
            [ "${times[$entry]:-0}" -ge 1 ] || [ -n "${left[$entry]:-}" ] ||
                fail "$name dropped $entry: not in the table and not reported left"
            [ "${times[$entry]:-0}" -eq 0 ] || tally_kept=$((tally_kept + 1))
            tally_names=$((tally_names + 1))
        done <"$share_work/names-$name"
        [[ $last =~ ^[0-9]+$ ]] || fail "$name's last line is not the number saved: $(tail -n 3 "$share_work/out-$name")"
        [ "$last" -eq "${#saved[@]}" ] || fail "$name says $last saved, but reported ${#saved[@]} saved"
        status=$(cat "$share_work/status-$name")
        if [ ${#left[@]} -eq 0 ]; then
            [ "$status" -eq 0 ] || fail "$name ended with $status, yet nothing is left pending: $(cat "$share_work/err-$name")"
        else
            [ "$status" -ne 0 ] || fail "$name ended with 0, yet ${#left[@]} results are left pending"
        fi
        tally_saved=$((tally_saved + ${#saved[@]}))
        tally_left=$((tally_left + ${#left[@]}))
    done
}

expect_all_saved() {
    local name entry
    check_writers "$@"
    for name in "$@"; do
        while read -r entry; do
            grep -qx "saved $entry" "$share_work/out-$name" ||
                fail "$name did not save $entry: $(grep -w "$entry" "$share_work/out-$name" || true)"
        done <"$share_work/names-$name"
    done
}

present() { grep -c "^w[0-9]*-[0-9]*"$'\r$' "$table" || true; }

summary() {
    local took=
    [ -z "${2:-}" ] || took=$(awk -v a="$2" -v b="$(date +%s.%N)" 'BEGIN { printf ", %.1f s", b - a }')
    echo "$1: $tally_saved saved, $tally_left pending at the end, $tally_kept kept of $tally_names$took"
    tally_saved=0 tally_left=0 tally_kept=0 tally_names=0
}
