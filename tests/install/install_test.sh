#!/usr/bin/env bash
# Installs the built program folder into a temporary home, again over the first install, and
# uninstalls it, once for every way the install folder is chosen.
#
# usage: install_test.sh cycle|unwritable SOURCE_DIR GAME_DIR ICON_DIR
#   cycle       install, install again over a records table and settings, uninstall
#   unwritable  an install stops plainly where the user may not write, and uninstall takes
#               away whatever it had added by then
set -euo pipefail

mode=${1:?usage: install_test.sh cycle|unwritable SOURCE_DIR GAME_DIR ICON_DIR}
source_dir=${2:?}
game_dir=${3:?}
icon_dir=${4:?}
installer=$source_dir/scripts/install.sh
sizes=(16 22 24 32 48 64 128 256)

if ! command -v desktop-file-validate >/dev/null; then
    echo "SKIP: desktop-file-validate is missing (scripts/setup.sh installs desktop-file-utils)"
    exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-install.XXXXXX")
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL [$case_name]: $*"
    failures=$((failures + 1))
}

# Every path under $1 with its type and, for files, its checksum.
snapshot() {
    (cd "$1" && find . -mindepth 1 -printf '%y %P\n' | sort | while read -r type path; do
        if [ "$type" = f ]; then
            printf '%s %s %s\n' "$type" "$path" "$(sha256sum <"$path" | cut -c1-16)"
        else
            printf '%s %s\n' "$type" "$path"
        fi
    done)
}

# The records table as the game writes it: Windows-1251 names, CR LF, best first.
write_records() {
    printf '%s\r\n%s\r\n%s\r\n%s\r\n' "$(printf 'Вася' | iconv -f UTF-8 -t CP1251)" 41250 Tavik 0 >"$1"
}

run_cycle() {
    local root=$1 prefix=$2 data_home=$3
    shift 3
    local env_args=("$@")
    local apps=$data_home/applications icons=$data_home/icons/hicolor
    local entry=$apps/zelmora-xii-velk.desktop

    # Another program's entry and icon are there before and must be there after.
    mkdir -p "$apps" "$icons/48x48/apps"
    printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other\n' >"$apps/other.desktop"
    printf 'not a picture' >"$icons/48x48/apps/other.png"
    local before
    before=$(snapshot "$root")

    env "${env_args[@]}" bash "$installer" install "$game_dir" "$icon_dir" >"$work/install1.log" 2>&1 ||
        { fail "first install failed: $(cat "$work/install1.log")"; return; }

    [ -f "$entry" ] || { fail "no menu entry at $entry"; return; }
    desktop-file-validate "$entry" || fail "the menu entry does not validate: $(cat "$entry")"
    grep -qxF "Path=$prefix" "$entry" || fail "the entry's Path is not $prefix: $(grep ^Path "$entry")"
    grep -qxF "TryExec=$prefix/zelmora" "$entry" || fail "the entry's TryExec: $(grep ^TryExec "$entry")"
    grep -qx 'Categories=Game;BlocksGame;' "$entry" || fail "categories: $(grep ^Categories "$entry")"
    grep -qx 'Icon=zelmora-xii-velk' "$entry" || fail "icon name: $(grep ^Icon "$entry")"
    cmp -s "$game_dir/zelmora" "$prefix/zelmora" || fail "the installed program is not the built one"
    diff -r "$game_dir/sound" "$prefix/sound" >/dev/null || fail "the installed sounds differ"
    local size got
    for size in "${sizes[@]}"; do
        got=$(identify -format '%m %wx%h' "$icons/${size}x$size/apps/zelmora-xii-velk.png" 2>&1) ||
            got="unreadable: $got"
        [ "$got" = "PNG ${size}x$size" ] || fail "icon ${size}x$size: $got"
    done

    # A table and settings appear beside the program; a second install leaves them as they are.
    write_records "$prefix/ZelmoraFathers.txt"
    printf '[Zelmora]\r\nMusic=0\r\n' >"$prefix/ZelmoraVelk.ini"
    cp "$prefix/ZelmoraFathers.txt" "$work/records.expected"
    cp "$prefix/ZelmoraVelk.ini" "$work/settings.expected"
    env "${env_args[@]}" bash "$installer" install "$game_dir" "$icon_dir" >"$work/install2.log" 2>&1 ||
        { fail "second install failed: $(cat "$work/install2.log")"; return; }
    cmp "$work/records.expected" "$prefix/ZelmoraFathers.txt" || fail "the second install changed the records"
    cmp "$work/settings.expected" "$prefix/ZelmoraVelk.ini" || fail "the second install changed the settings"

    env "${env_args[@]}" bash "$installer" uninstall >"$work/uninstall.log" 2>&1 ||
        { fail "uninstall failed: $(cat "$work/uninstall.log")"; return; }
    grep -qF "Kept: $prefix/ZelmoraFathers.txt" "$work/uninstall.log" ||
        fail "uninstall does not say the records stay: $(cat "$work/uninstall.log")"
    cmp "$work/records.expected" "$prefix/ZelmoraFathers.txt" || fail "uninstall changed the records"
    cmp "$work/settings.expected" "$prefix/ZelmoraVelk.ini" || fail "uninstall changed the settings"

    # What is left is what was there before, plus the two kept files and the folders holding them.
    rm "$prefix/ZelmoraFathers.txt" "$prefix/ZelmoraVelk.ini"
    local dir=$prefix
    while [ "$dir" != "$root" ] && rmdir "$dir" 2>/dev/null; do dir=$(dirname "$dir"); done
    local after
    after=$(snapshot "$root")
    [ "$before" = "$after" ] ||
        fail "uninstall did not restore the home: $(diff <(echo "$before") <(echo "$after") || true)"
}

case_name=
n=0
case $mode in
cycle)
    # name | how the folders are chosen
    cases=("default folder in the home" "XDG data home" "install folder with blanks and shell characters")
    for case_name in "${cases[@]}"; do
        root=$work/case$((++n))
        home=$root/home
        mkdir -p "$home"
        case $case_name in
        "default folder in the home")
            run_cycle "$root" "$home/.local/share/zelmora-xii-velk" "$home/.local/share" \
                -u XDG_DATA_HOME -u PREFIX HOME="$home" ;;
        "XDG data home")
            run_cycle "$root" "$root/xdg data/zelmora-xii-velk" "$root/xdg data" \
                -u PREFIX HOME="$home" XDG_DATA_HOME="$root/xdg data" ;;
        "install folder with blanks and shell characters")
            prefix="$root/Мои игры/\"z\" \$HOME 100% \`x\`"
            run_cycle "$root" "$prefix" "$home/.local/share" -u XDG_DATA_HOME HOME="$home" PREFIX="$prefix" ;;
        esac
        echo "case done: $case_name"
    done
    ;;
unwritable)
    if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
        echo "SKIP: needs root and setpriv to run the install as an unprivileged user"
        exit 77
    fi
    # The program folder must be readable for that user; a build under a private folder is not.
    if ! setpriv --reuid=65534 --regid=65534 --clear-groups test -r "$game_dir/zelmora"; then
        echo "SKIP: the build folder is not readable for an unprivileged user"
        exit 77
    fi
    as_nobody() {
        setpriv --reuid=65534 --regid=65534 --clear-groups \
            env -u XDG_DATA_HOME HOME="$home" PREFIX="$prefix" bash "$installer" "$@"
    }
    # name | which folder the user may not write
    for case_name in "install folder the user may not write" "menu folder the user may not write"; do
        root=$work/case$((++n))
        home=$root/home
        mkdir -p "$home" "$root/locked" "$root/open"
        chown 65534:65534 "$root/open"
        if [ "$case_name" = "install folder the user may not write" ]; then
            chown 65534:65534 "$home"
            prefix=$root/locked/zelmora
            refused=$prefix
        else
            prefix=$root/open/zelmora
            refused=$home/.local
        fi
        before=$(snapshot "$root")
        status=0
        as_nobody install "$game_dir" "$icon_dir" >"$work/install.log" 2>&1 || status=$?
        [ "$status" -ne 0 ] || fail "the install reported success: $(cat "$work/install.log")"
        grep -q "cannot create $refused" "$work/install.log" ||
            fail "no plain message: $(cat "$work/install.log")"
        # Whatever a failed install added, uninstall takes away again.
        as_nobody uninstall >"$work/uninstall.log" 2>&1 || fail "uninstall failed: $(cat "$work/uninstall.log")"
        after=$(snapshot "$root")
        [ "$before" = "$after" ] ||
            fail "left behind: $(diff <(echo "$before") <(echo "$after") || true)"
        echo "case done: $case_name"
    done
    ;;
*)
    echo "unknown mode $mode"
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all cases passed"
