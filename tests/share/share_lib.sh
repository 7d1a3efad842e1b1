# A network share on this computer for the tests of copies on several computers: an SSH server
# bound to the loopback address with keys made for the run, and sshfs mounts of one folder, each
# with a client cache of its own. Sourced by scripts with set -euo pipefail; call share_cleanup
# from their EXIT trap. Exits 77 (skipped) where the tools, FUSE or namespaces are missing.
#
# smb_lib.sh offers the same functions over an SMB share, so a script can run on either.
#
#   share_start            the server, serving the folder $share_dir
#   share_mount DIR OPTS   mounts the served folder at DIR with the sshfs options OPTS
#   share_path DIR         the served folder as a mount at DIR shows it (DIR itself here)
#   share_mount_slow DIR PIPE DELAY OPTS
#                          the same through a line that delays every request and answer
#   on_host NAME CMD... &  runs CMD with its own host name (a UTS namespace of its own)

# The options under which a client sees the other clients' writes when it opens a file.
share_coherent_options=dir_cache=no,attr_timeout=0,entry_timeout=0,negative_timeout=0

source "$(dirname "${BASH_SOURCE[0]}")/host_lib.sh"
share_need "the SSH server and the host names" sshd ssh ssh-keygen sshfs fusermount3

share_work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-share.XXXXXX")
share_dir=$share_work/served
share_mounts=()
share_clients=()
share_sshd=
mkdir -p "$share_dir"

share_cleanup() { share_teardown fusermount3 "$share_sshd"; }

share_start() {
    local sshd_bin
    sshd_bin=$(command -v sshd || echo /usr/sbin/sshd)
    ssh-keygen -q -t ed25519 -N '' -f "$share_work/host_key"
    ssh-keygen -q -t ed25519 -N '' -f "$share_work/user_key"
    cp "$share_work/user_key.pub" "$share_work/authorized_keys"
    # sshd insists on its privilege separation folder. It stays: another test's server may
    # still need it.
    mkdir -p /run/sshd
    local attempt
    for attempt in 1 2 3 4 5 6 7 8; do
        share_port=$((20000 + RANDOM % 40000))
        cat >"$share_work/sshd_config" <<CONF
ListenAddress 127.0.0.1
Port $share_port
HostKey $share_work/host_key
PidFile none
AuthorizedKeysFile $share_work/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
Subsystem sftp internal-sftp
CONF
        "$sshd_bin" -D -e -f "$share_work/sshd_config" 2>"$share_work/sshd.log" &
        share_sshd=$!
        printf '[127.0.0.1]:%s %s\n' "$share_port" "$(cut -d' ' -f1,2 "$share_work/host_key.pub")" \
            >"$share_work/known_hosts"
        local tries
        for tries in $(seq 50); do
            kill -0 "$share_sshd" 2>/dev/null || break
            if share_ssh true 2>/dev/null; then return 0; fi
            sleep 0.1
        done
        kill "$share_sshd" 2>/dev/null || true
        wait "$share_sshd" 2>/dev/null || true
        share_sshd=
    done
    echo "the SSH server did not start: $(cat "$share_work/sshd.log")"
    return 1
}

share_ssh_options() {
    printf '%s\n' -F /dev/null -p "$share_port" -o BatchMode=yes -o IdentitiesOnly=yes \
        -o "IdentityFile=$share_work/user_key" -o "UserKnownHostsFile=$share_work/known_hosts" \
        -o StrictHostKeyChecking=yes
}

share_ssh() {
    local opts
    mapfile -t opts < <(share_ssh_options)
    ssh "${opts[@]}" root@127.0.0.1 "$@"
}

share_mount() {
    local dir=$1 options=$2 pid
    mkdir -p "$dir"
    # In the foreground, so that its process and its ssh can be stopped by their ids.
    sshfs -f "root@127.0.0.1:$share_dir" "$dir" -p "$share_port" \
        -o "ssh_command=ssh -F /dev/null" -o BatchMode=yes -o IdentitiesOnly=yes \
        -o "IdentityFile=$share_work/user_key" -o "UserKnownHostsFile=$share_work/known_hosts" \
        -o StrictHostKeyChecking=yes ${options:+-o "$options"} 2>>"$share_work/sshfs.log" &
    pid=$!
    share_mounts+=("$dir")
    share_clients+=("$pid")
    share_await_mount "$dir" "$pid"
}

# Waits for the sshfs client PID to mount DIR; its ssh is stopped with it.
share_await_mount() {
    local dir=$1 pid=$2 tries
    for tries in $(seq 100); do
        if grep -qs " $dir fuse.sshfs " /proc/mounts; then
            share_clients+=($(pgrep -P "$pid" || true))
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    # A machine where FUSE mounts are not allowed (a container without the right) is no fault
    # of the program.
    if [ ${#share_mounts[@]} -eq 1 ] &&
        grep -qiE 'fuse: (device not found|failed to open /dev/fuse)|mount.*(not permitted|permission denied)' \
            "$share_work/sshfs.log"; then
        share_skip "FUSE mounts are not allowed here: $(tail -n 1 "$share_work/sshfs.log")"
    fi
    echo "sshfs could not mount the share: $(cat "$share_work/sshfs.log")"
    return 1
}

# A slow share: mounts the served folder at DIR through an SFTP server of its own whose every
# request and answer waits DELAY ms in the program PIPE (tests/share/slow_pipe.cpp); sshfs
# speaks SFTP over its standard input and output (passive), on FIFOs beside DIR.
share_mount_slow() {
    local dir=$1 pipe=$2 delay=$3 options=$4 server pid
    server=$(share_sftp_server) || share_skip "there is no sftp-server (openssh-server installs it)"
    mkdir -p "$dir"
    mkfifo "$dir.requests" "$dir.answers"
    # Opening a FIFO waits for its other end: both sides open the requests first, so neither
    # waits for good.
    "$pipe" "$delay" "$server" -e <"$dir.requests" >"$dir.answers" 2>>"$share_work/sftp.log" &
    share_clients+=($!)
    sshfs -f -o passive "127.0.0.1:$share_dir" "$dir" ${options:+-o "$options"} \
        >"$dir.requests" <"$dir.answers" 2>>"$share_work/sshfs.log" &
    pid=$!
    share_mounts+=("$dir")
    share_clients+=("$pid")
    share_await_mount "$dir" "$pid"
}

share_sftp_server() {
    local p
    for p in /usr/lib/openssh/sftp-server /usr/libexec/openssh/sftp-server /usr/libexec/sftp-server \
        /usr/lib/ssh/sftp-server; do
        [ -x "$p" ] && { echo "$p"; return 0; }
    done
    return 1
}

share_path() { printf '%s\n' "$1"; }
