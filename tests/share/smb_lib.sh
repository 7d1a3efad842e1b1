# An SMB share on this computer for the tests of copies on several computers: a Samba server
# (smbd) on the loopback address with a configuration, a user and a password of the run's own,
# and smbnetfs (FUSE) mounts of its one share, each client with a configuration and a host name
# of its own, so the server sees four computers. The same functions as share_lib.sh, so a script
# runs on either. Sourced by scripts with set -euo pipefail; call share_cleanup from their EXIT
# trap. Exits 77 (skipped) where the tools, FUSE or namespaces are missing.
#
# libsmbclient reaches a server on port 445 only. So the sourcing script runs once more, from
# the start, inside network, mount and process namespaces of its own: its server, the host's
# and those of tests running beside it never meet, and when the script ends the kernel ends
# whatever it left (cleanup still stops each process it started by its id).
#
#   share_start                   the server, serving the folder $share_dir
#   share_mount DIR OPTS [HOST]   mounts the share at DIR with the options OPTS (smbnetfs's and
#                                 FUSE's), its client on computer HOST (host<n> for the n-th)
#   share_path DIR                the served folder as the mount at DIR shows it
#   on_host NAME CMD... &         runs CMD with its own host name (a UTS namespace of its own)

# Without the client's caches: no attributes, entries or absences kept by FUSE, no page cache
# (a program still starts from such a mount), and smbnetfs's negative cache, which cannot be
# switched off (neg_cache "false" makes the mount hang), expiring as soon as it may.
share_coherent_options=attr_timeout=0,entry_timeout=0,negative_timeout=0,direct_io,neg_cache_timeout=1

source "$(dirname "${BASH_SOURCE[0]}")/host_lib.sh"
share_need "the Samba server, its user and the host names" smbd smbpasswd smbnetfs fusermount ip setsid

if [ -z "${ZELMORA_SMB_NAMESPACES:-}" ]; then
    unshare -n true 2>/dev/null || share_skip "no network namespaces here (unshare -n fails)"
    unshare -n -m -p -f --mount-proc true 2>/dev/null ||
        share_skip "no process namespaces here (unshare -p fails)"
    # In a session of its own: the tests' process group stays theirs.
    exec unshare --net --mount --pid --fork --kill-child --mount-proc \
        env ZELMORA_SMB_NAMESPACES=1 setsid bash "$0" "$@"
fi
ip link set lo up
# Only 127.0.0.1: IPv6 off on the namespace's loopback, where the kernel allows it.
echo 1 >/proc/sys/net/ipv6/conf/lo/disable_ipv6 2>/dev/null || true

share_work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-smb.XXXXXX")
share_dir=$share_work/served
share_name=zelmora
share_mounts=()
share_clients=()
share_smbd=
share_password=$(od -An -tx1 -N12 /dev/urandom | tr -d ' \n')
mkdir -p "$share_dir"

share_cleanup() { share_teardown fusermount "$share_smbd"; }

share_start() {
    local d=$share_work/server
    mkdir -p "$d"/{private,lock,state,cache,pid,ncalrpc}
    # Nothing but the one share: no NetBIOS, no printers, no RPC helper daemons.
    cat >"$d/smb.conf" <<CONF
[global]
    server role = standalone server
    interfaces = lo
    bind interfaces only = yes
    smb ports = 445
    disable netbios = yes
    rpc start on demand helpers = no
    load printers = no
    printing = bsd
    printcap name = /dev/null
    disable spoolss = yes
    passdb backend = tdbsam:$d/private/passdb.tdb
    private dir = $d/private
    lock directory = $d/lock
    state directory = $d/state
    cache directory = $d/cache
    pid directory = $d/pid
    ncalrpc dir = $d/ncalrpc
    log level = 1

[$share_name]
    path = $share_dir
    read only = no
CONF
    # The share's user is root, the owner of the served folder; its password is the run's own.
    printf '%s\n%s\n' "$share_password" "$share_password" |
        smbpasswd -c "$d/smb.conf" -s -a root >"$d/smbpasswd.log" 2>&1 ||
        { echo "smbpasswd failed: $(cat "$d/smbpasswd.log")"; return 1; }
    # A session of its own: smbd signals its whole process group when it stops.
    setsid "$(command -v smbd || echo /usr/sbin/smbd)" --foreground --no-process-group \
        --debug-stdout -s "$d/smb.conf" </dev/null >"$d/smbd.log" 2>&1 &
    share_smbd=$!
    local tries
    for tries in $(seq 100); do
        kill -0 "$share_smbd" 2>/dev/null || break
        if (exec 3<>/dev/tcp/127.0.0.1/445) 2>/dev/null; then return 0; fi
        sleep 0.1
    done
    echo "smbd did not start: $(tail -n 20 "$d/smbd.log")"
    return 1
}

share_path() { printf '%s\n' "$1/127.0.0.1/$share_name"; }

share_mount() {
    local dir=$1 options=$2 host=${3:-host$((${#share_mounts[@]} + 1))}
    local home=$share_work/client$((${#share_mounts[@]} + 1)) pid
    mkdir -p "$dir" "$home/.smb" "$home/samba"
    # libsmbclient's own state stays in the client's folder, away from the host's Samba.
    cat >"$home/.smb/smb.conf" <<CONF
[global]
    private dir = $home/samba
    lock directory = $home/samba
    state directory = $home/samba
    cache directory = $home/samba
CONF
    cat >"$home/.smb/smbnetfs.conf" <<CONF
smb_query_browsers "false"
use_libsecret "false"
include "smbnetfs.auth"
CONF
    printf 'auth "127.0.0.1" "root" "%s"\n' "$share_password" >"$home/.smb/smbnetfs.auth"
    chmod 600 "$home/.smb/smbnetfs.auth"
    # In the foreground, so that it can be stopped by its id.
    on_host "$host" env HOME="$home" smbnetfs "$dir" -f ${options:+-o "$options"} \
        </dev/null >>"$home/smbnetfs.log" 2>&1 &
    pid=$!
    share_mounts+=("$dir")
    share_clients+=("$pid")
    local tries
    for tries in $(seq 100); do
        # The first look into the share logs in to the server.
        if grep -qs " $dir fuse" /proc/mounts && [ -d "$(share_path "$dir")" ]; then return 0; fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    # A machine where FUSE mounts are not allowed (a container without the right) is no fault
    # of the program.
    if [ ${#share_mounts[@]} -eq 1 ] &&
        grep -qiE 'fuse: (device not found|failed to open /dev/fuse)|mount.*(not permitted|permission denied)' \
            "$home/smbnetfs.log"; then
        share_skip "FUSE mounts are not allowed here: $(tail -n 1 "$home/smbnetfs.log")"
    fi
    echo "smbnetfs could not mount the share: $(tail -n 20 "$home/smbnetfs.log")"
    return 1
}
