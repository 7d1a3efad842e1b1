#!/usr/bin/env bash
# Installs the whole program folder for one user, with a menu entry and icons, or removes them.
#
# usage: install.sh install [GAME_DIR [ICON_DIR]]
#        install.sh uninstall
#        install.sh entry [FOLDER]   prints the menu entry for a program folder (without one:
#                                    the entry for a zelmora found on PATH)
#   GAME_DIR  the folder holding zelmora and sound/ (default: this script's folder)
#   ICON_DIR  the rendered hicolor tree (default: GAME_DIR/icons/hicolor)
#   PREFIX    where the program folder goes (default: ~/.local/share/zelmora-xii-velk)
#
# The records table and the settings beside an installed program are never written: a new
# install replaces only the program and its sounds, and uninstall leaves both files in place.
# What an install added is listed in PREFIX/.zelmora-install, so uninstall removes exactly that.
set -euo pipefail

app=zelmora-xii-velk
data_home=${XDG_DATA_HOME:-${HOME:?HOME is not set}/.local/share}
prefix=${PREFIX:-$data_home/$app}
apps_dir=$data_home/applications
icons_dir=$data_home/icons/hicolor
entry_file=$apps_dir/$app.desktop
kept_files=(ZelmoraFathers.txt ZelmoraVelk.ini)
manifest=
added=()

die() {
    echo "install.sh: $*" >&2
    # What a failed install had added so far stays listed, so uninstall can still remove it.
    if [ -n "${manifest:-}" ] && [ "${#added[@]}" -gt 0 ] && [ -d "$prefix" ]; then
        save_manifest || true
    fi
    exit 1
}

# A desktop entry string: backslash and line breaks are escaped; a path with a line break is refused.
entry_string() {
    case $1 in *$'\n'* | *$'\r'*) die "a path with a line break cannot go into a menu entry: $1" ;; esac
    printf '%s' "${1//\\/\\\\}"
}

# The Exec program: quoted when it holds a reserved character, with \ " ` $ escaped inside the
# quotes and % doubled, then escaped once more as a string.
exec_string() {
    local arg=$1
    arg=${arg//%/%%}
    if [[ $arg =~ [[:space:]\"\'\\\<\>~\|\&\;\$\*\?#\(\)\`] ]]; then
        arg=${arg//\\/\\\\}
        arg=${arg//\"/\\\"}
        arg=${arg//\`/\\\`}
        arg=${arg//\$/\\\$}
        arg="\"$arg\""
    fi
    entry_string "$arg"
}

# The menu entry for the program in folder $1; without a folder, for the zelmora on PATH.
print_entry() {
    local folder=$1 program_lines
    if [ -n "$folder" ]; then
        program_lines="TryExec=$(entry_string "$folder/zelmora")
Exec=$(exec_string "$folder/zelmora")
Path=$(entry_string "$folder")"
    else
        program_lines="Exec=zelmora"
    fi
    cat <<ENTRY
[Desktop Entry]
Type=Application
Version=1.4
Name=Zelmora XII VELK
GenericName=Falling-block puzzle
GenericName[ru]=Головоломка с падающими фигурами
Comment=Головоломка: складывайте падающие фигуры в ряды, ловите фигуры Зельмора
Comment[en]=Puzzle: stack the falling figures into rows, catch the Zelmora figures
Keywords=blocks;puzzle;falling;zelmora;
Keywords[ru]=фигуры;головоломка;ряды;зельмора;
$program_lines
Icon=$app
Terminal=false
Categories=Game;BlocksGame;
StartupWMClass=zelmora
ENTRY
}

# A second install adds to the first one's list: the folders the first one created stay its own.
save_manifest() {
    {
        if [ -f "$manifest" ]; then cat "$manifest"; fi
        printf '%s\n' "${added[@]}"
    } | awk '!seen[$0]++' >"$manifest.new.$$" && mv -f "$manifest.new.$$" "$manifest"
}

# mkdir -p that notes every folder it creates, outermost first.
make_dir() {
    local dir=$1 missing=()
    while [ ! -d "$dir" ]; do
        missing=("$dir" "${missing[@]}")
        dir=$(dirname "$dir")
    done
    for dir in "${missing[@]}"; do
        mkdir "$dir" || die "cannot create $dir"
        added+=("dir $dir")
    done
}

# Copies a file into place through a temporary name, so a running copy keeps its old file.
put_file() {
    local from=$1 to=$2
    cp "$from" "$to.new.$$" || die "cannot write $to"
    mv -f "$to.new.$$" "$to" || die "cannot replace $to"
    added+=("file $to")
}

# Brings a cache that is already there up to date, when its tool exists. A cache is never created:
# a new one nobody keeps up to date would later hide other programs' icons.
refresh_cache() {
    local tool=$1 cache=$2
    shift 2
    if [ -e "$cache" ] && command -v "$tool" >/dev/null; then
        "$tool" "$@" >/dev/null 2>&1 || echo "install.sh: $tool failed; the menu may show the change later" >&2
    fi
}

refresh_caches() {
    refresh_cache gtk-update-icon-cache "$icons_dir/icon-theme.cache" -q -t -f "$icons_dir"
    refresh_cache update-desktop-database "$apps_dir/mimeinfo.cache" -q "$apps_dir"
}

do_install() {
    local here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    local game_dir=${1:-$here}
    local icon_dir=${2:-$game_dir/icons/hicolor}
    [ -x "$game_dir/zelmora" ] || die "no program $game_dir/zelmora (build it first: make build)"
    [ -d "$game_dir/sound" ] || die "no sound folder in $game_dir"
    [ -d "$icon_dir" ] || die "no icons in $icon_dir"
    prefix=$(realpath -m -- "$prefix")
    game_dir=$(realpath -- "$game_dir")
    [ "$prefix" != "$game_dir" ] || die "PREFIX is the folder being installed: $prefix"
    entry_string "$prefix" >/dev/null
    case $prefix in *%*)
        echo "install.sh: warning: GLib-based menus (GNOME, gio) cannot start a program whose path holds '%'" >&2 ;;
    esac
    manifest=$prefix/.zelmora-install

    make_dir "$prefix/sound"
    put_file "$game_dir/zelmora" "$prefix/zelmora"
    local sound
    for sound in "$game_dir"/sound/*; do
        [ -f "$sound" ] && put_file "$sound" "$prefix/sound/$(basename "$sound")"
    done

    make_dir "$apps_dir"
    print_entry "$prefix" >"$entry_file.new.$$" || die "cannot write $entry_file"
    mv -f "$entry_file.new.$$" "$entry_file"
    added+=("file $entry_file")

    local icon size
    for icon in "$icon_dir"/*/apps/"$app".png; do
        [ -f "$icon" ] || die "no icons in $icon_dir"
        size=$(basename "$(dirname "$(dirname "$icon")")")
        make_dir "$icons_dir/$size/apps"
        put_file "$icon" "$icons_dir/$size/apps/$app.png"
    done

    refresh_caches

    save_manifest || die "cannot write $manifest"

    echo "Installed Zelmora XII VELK in $prefix"
    echo "Menu entry: $entry_file"
    for name in "${kept_files[@]}"; do
        if [ -e "$prefix/$name" ]; then echo "Kept as it was: $prefix/$name"; fi
    done
}

do_uninstall() {
    prefix=$(realpath -m -- "$prefix")
    manifest=$prefix/.zelmora-install
    if [ ! -f "$manifest" ]; then
        echo "Nothing to uninstall: no installation in $prefix"
        return 0
    fi
    local lines=() line kind path
    mapfile -t lines <"$manifest"
    # Files first, then its folders, deepest first.
    for line in "${lines[@]}"; do
        kind=${line%% *} path=${line#* }
        [ "$kind" = file ] || continue
        case $(basename "$path") in ZelmoraFathers.txt* | ZelmoraVelk.ini) continue ;; esac
        rm -f -- "$path"
    done
    rm -f -- "$manifest"
    refresh_caches
    # A longer name is deeper; a folder that is not empty (the records are there) stays.
    local dirs
    dirs=$(printf '%s\n' "${lines[@]}" | sed -n 's/^dir //p' |
        awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2-)
    while IFS= read -r path; do
        if [ -n "$path" ]; then rmdir -- "$path" 2>/dev/null || true; fi
    done <<<"$dirs"

    echo "Removed Zelmora XII VELK: the program and its sounds from $prefix, the menu entry, the icons"
    local kept=0 name
    for name in "${kept_files[@]}"; do
        if [ -e "$prefix/$name" ]; then
            echo "Kept: $prefix/$name"
            kept=1
        fi
    done
    if [ "$kept" -eq 1 ]; then
        echo "The records table and the settings stay; delete $prefix by hand to remove them too."
    fi
}

case ${1:-} in
    install) shift && do_install "$@" ;;
    uninstall) do_uninstall ;;
    entry) print_entry "${2:+$(realpath -m -- "$2")}" ;;
    *)
        sed -n '3,10s/^# \{0,1\}//p' "$0" >&2
        exit 2
        ;;
esac
