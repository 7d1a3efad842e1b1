#!/usr/bin/env bash
# Installs the built program folder into a temporary home, again over the first install, and
# uninstalls it, once for every way the install folder is chosen.
#
# usage: install_test.sh cycle|unwritable|tampered SOURCE_DIR GAME_DIR ICON_DIR
#   cycle       install, install again over a records table and settings, uninstall; by the
#               script itself and through `make install` / `make uninstall`
#   unwritable  an install stops plainly where the user may not write, and uninstall takes
#               away whatever it had added by then
#   tampered    the list of what an install added names other paths: uninstall refuses them
#               and still removes what the install added
set -euo pipefail

mode=${1:?usage: install_test.sh cycle|unwritable|tampered SOURCE_DIR GAME_DIR ICON_DIR}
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

# A folder to run the project's Makefile in, its build folder being the one under test. `-o game`
# keeps make from building: the install and uninstall recipes run as a player's make runs them.
make_tree=$work/make
mkdir -p "$make_tree/build/icons"
ln -s "$source_dir/scripts" "$make_tree/scripts"
ln -s "$game_dir" "$make_tree/build/game"
ln -s "$icon_dir" "$make_tree/build/icons/hicolor"

# run_cycle ROOT PREFIX DATA_HOME script|make|make-default ENV...: make is given PREFIX on its
# command line, make-default none; both use the Makefile's fixed folders.
run_cycle() {
    local root=$1 prefix=$2 data_home=$3 runner=$4
    shift 4
    local env_args=("$@")
    installer_run() {
        if [ "$runner" != script ]; then
            local make_args=("$1")
            [ "$runner" = make-default ] || make_args+=("PREFIX=$prefix")
            env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL "${env_args[@]}" \
                make --no-print-directory -s -C "$make_tree" -f "$source_dir/Makefile" -o game \
                "${make_args[@]}"
        else
            env "${env_args[@]}" bash "$installer" "$@"
        fi
    }
    local apps=$data_home/applications icons=$data_home/icons/hicolor
    local entry=$apps/zelmora-xii-velk.desktop

    # Another program's entry and icon are there before and must be there after.
    mkdir -p "$apps" "$icons/48x48/apps"
    printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other\n' >"$apps/other.desktop"
    printf 'not a picture' >"$icons/48x48/apps/other.png"
    local before
    before=$(snapshot "$root")

    installer_run install "$game_dir" "$icon_dir" >"$work/install1.log" 2>&1 ||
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
    installer_run install "$game_dir" "$icon_dir" >"$work/install2.log" 2>&1 ||
        { fail "second install failed: $(cat "$work/install2.log")"; return; }
    cmp "$work/records.expected" "$prefix/ZelmoraFathers.txt" || fail "the second install changed the records"
    cmp "$work/settings.expected" "$prefix/ZelmoraVelk.ini" || fail "the second install changed the settings"

    installer_run uninstall >"$work/uninstall.log" 2>&1 ||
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
    cases=("default folder in the home" "XDG data home" "XDG data home reached through a link"
        "install folder with blanks and shell characters"
        "make install into a folder with quotes, blanks and shell characters"
        "make install into the default folder")
    for case_name in "${cases[@]}"; do
        root=$work/case$((++n))
        home=$root/home
        mkdir -p "$home"
        case $case_name in
        "default folder in the home")
            run_cycle "$root" "$home/.local/share/zelmora-xii-velk" "$home/.local/share" script \
                -u XDG_DATA_HOME -u PREFIX HOME="$home" ;;
        "XDG data home")
            run_cycle "$root" "$root/xdg data/zelmora-xii-velk" "$root/xdg data" script \
                -u PREFIX HOME="$home" XDG_DATA_HOME="$root/xdg data" ;;
        "XDG data home reached through a link")
            # The list names the menu and icon folders by the link, the program folder resolved.
            mkdir "$root/real data"
            ln -s "real data" "$root/data link"
            run_cycle "$root" "$root/real data/zelmora-xii-velk" "$root/data link" script \
                -u PREFIX HOME="$home" XDG_DATA_HOME="$root/data link" ;;
        "install folder with blanks and shell characters")
            prefix="$root/Мои игры/\"z\" \$HOME 100% \`x\`"
            run_cycle "$root" "$prefix" "$home/.local/share" script -u XDG_DATA_HOME HOME="$home" PREFIX="$prefix" ;;
        "make install into a folder with quotes, blanks and shell characters")
            prefix="$root/Мои игры/it's \"z\" \$HOME \$(x) \$\$ 100% \`x\`"
            run_cycle "$root" "$prefix" "$home/.local/share" make -u XDG_DATA_HOME -u PREFIX HOME="$home" ;;
        "make install into the default folder")
            run_cycle "$root" "$home/.local/share/zelmora-xii-velk" "$home/.local/share" make-default \
                -u XDG_DATA_HOME -u PREFIX HOME="$home" ;;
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
            # The folder the install creates above the program folder is taken away too.
            prefix=$root/open/games/zelmora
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
tampered)
    # The program folder may be on a share others write, so the list in it is not to be trusted.
    # name | what the list names besides what the install added
    cases=("a file outside every installed folder" "a path leaving the program folder by .."
        "a link in the program folder to a file outside" "a path through a folder link leading outside"
        "the records table beside the program" "the settings beside the program, reached by .."
        "another program's menu entry" "another program's icon"
        "a relative path, taken where uninstall runs" "an empty folder outside")
    for case_name in "${cases[@]}"; do
        root=$work/case$((++n))
        home=$root/home
        outside=$root/outside
        prefix=$root/games/zelmora
        apps=$home/.local/share/applications
        icons=$home/.local/share/icons/hicolor
        mkdir -p "$home" "$outside/empty" "$apps" "$icons/48x48/apps"
        printf 'not the game' >"$outside/victim.txt"
        printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other\n' >"$apps/other.desktop"
        printf 'not a picture' >"$icons/48x48/apps/other.png"
        run() { env -u XDG_DATA_HOME HOME="$home" PREFIX="$prefix" bash "$installer" "$@"; }
        before=$(snapshot "$root")
        run install "$game_dir" "$icon_dir" >"$work/install.log" 2>&1 ||
            { fail "install failed: $(cat "$work/install.log")"; continue; }
        write_records "$prefix/ZelmoraFathers.txt"
        printf '[Zelmora]\r\nMusic=0\r\n' >"$prefix/ZelmoraVelk.ini"
        # named: the path the list names; survivor: what must be there unchanged after uninstall;
        # where: the folder uninstall runs in
        where=/
        case $case_name in
        "a file outside every installed folder")
            named=$outside/victim.txt survivor=$outside/victim.txt ;;
        "a path leaving the program folder by ..")
            named=$prefix/sound/../../../outside/victim.txt survivor=$outside/victim.txt ;;
        "a link in the program folder to a file outside")
            ln -s "$outside/victim.txt" "$prefix/victim.txt"
            named=$prefix/victim.txt survivor=$prefix/victim.txt ;;
        "a path through a folder link leading outside")
            ln -s "$outside" "$prefix/data"
            named=$prefix/data/victim.txt survivor=$outside/victim.txt ;;
        "the records table beside the program")
            named=$prefix/ZelmoraFathers.txt survivor=$prefix/ZelmoraFathers.txt ;;
        "the settings beside the program, reached by ..")
            named=$prefix/sound/../ZelmoraVelk.ini survivor=$prefix/ZelmoraVelk.ini ;;
        "another program's menu entry")
            named=$apps/other.desktop survivor=$apps/other.desktop ;;
        "another program's icon")
            named=$icons/48x48/apps/other.png survivor=$icons/48x48/apps/other.png ;;
        "a relative path, taken where uninstall runs")
            named=victim.txt survivor=$outside/victim.txt where=$outside ;;
        "an empty folder outside")
            named=$outside/empty survivor=$outside/empty ;;
        esac
        kind="file"
        if [ -d "$survivor" ]; then kind=dir; fi
        printf '%s %s\n' "$kind" "$named" >>"$prefix/.zelmora-install"
        saved=$(cat "$survivor" 2>/dev/null || true)

        status=0
        (cd "$where" && run uninstall) >"$work/uninstall.log" 2>&1 || status=$?
        if [ "$kind" = dir ]; then
            [ -d "$survivor" ] || fail "uninstall removed the folder $survivor: $(cat "$work/uninstall.log")"
        elif [ ! -e "$survivor" ] || [ "$(cat "$survivor")" != "$saved" ]; then
            fail "uninstall removed or changed $survivor: $(cat "$work/uninstall.log")"
        fi
        grep -F "refused" "$work/uninstall.log" | grep -qF "$kind $named" ||
            fail "no message that $kind $named was refused: $(cat "$work/uninstall.log")"
        [ "$status" -eq 1 ] || fail "uninstall ended with status $status, not 1 for a refused path"

        # Everything the install added is gone all the same: without the two kept files and the
        # links placed in the program folder, the tree is as before the install.
        rm -f "$prefix/ZelmoraFathers.txt" "$prefix/ZelmoraVelk.ini"
        if [ -d "$prefix" ]; then find "$prefix" -maxdepth 1 -type l -delete; fi
        dir=$prefix
        while [ "$dir" != "$root" ] && rmdir "$dir" 2>/dev/null; do dir=$(dirname "$dir"); done
        after=$(snapshot "$root")
        [ "$before" = "$after" ] ||
            fail "uninstall did not remove just what the install added: $(diff <(echo "$before") <(echo "$after") || true)"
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
