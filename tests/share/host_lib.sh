# What every test of copies on several computers needs, whatever share it mounts: root, FUSE,
# a UTS namespace per computer, and the skip when one is missing. Sourced by share_lib.sh and
# smb_lib.sh; scripts use their functions, not these, unless they start copies themselves.
#
#   share_skip MESSAGE         says why the test cannot run here and exits 77 (skipped)
#   share_need WHY TOOL...     skips unless every TOOL is on the path (or in /usr/sbin), and
#                              unless root, FUSE and UTS namespaces are there (WHY: what needs root)
#   on_host NAME CMD... &      runs CMD with its own host name (a UTS namespace of its own)
#   share_teardown UNMOUNT SERVER_PID
#                              unmounts $share_mounts with the FUSE tool UNMOUNT, stops
#                              $share_clients and the server, removes $share_work

share_skip() {
    echo "SKIP: $*"
    exit 77
}

share_need() {
    local why=$1 tool
    shift
    for tool in "$@" unshare hostname; do
        command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
            share_skip "$tool is missing (scripts/setup.sh installs it)"
    done
    [ "$(id -u)" -eq 0 ] || share_skip "$why need root"
    [ -c /dev/fuse ] || share_skip "/dev/fuse is missing: no FUSE here"
    unshare -u true 2>/dev/null || share_skip "no UTS namespaces here (unshare -u fails)"
}

# Run it in the background (on_host NAME CMD... &): it becomes CMD itself, so $! is CMD's id.
on_host() {
    local name=$1
    shift
    exec unshare -u sh -c 'hostname "$0" && exec "$@"' "$name" "$@"
}

share_teardown() {
    local unmount=$1 server=$2 m
    trap '' PIPE
    set +e
    for m in "${share_mounts[@]}"; do
        "$unmount" -u "$m" 2>/dev/null || "$unmount" -u -z "$m" 2>/dev/null || true
    done
    for m in "${share_clients[@]}" $server; do
        kill "$m" 2>/dev/null || true
        wait "$m" 2>/dev/null || true
    done
    rm -rf "$share_work"
}
