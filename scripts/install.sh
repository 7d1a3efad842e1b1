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
# What an install added is listed in PREFIX/.zelmora-install, so uninstall removes exactly that;
# a line naming anything install does not add is refused.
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

# A listed path as it really lies: its folder with links and .. resolved, its own name as listed,
# so a link at the end is seen as a link. Nothing for a relative path or a name of . or ..
real_path() {
    local path=$1 folder name
    case $path in /*) ;; *) return 0 ;; esac
    name=${path##*/}
    case $name in '' | . | ..) return 0 ;; esac
    folder=$(realpath -m -- "${path%/*}/")
    printf '%s/%s' "${folder%/}" "$name"
}

# Whether $1 lies strictly below folder $2 (both resolved).
below() {
    [[ $1 == "$2"/* ]]
}

# Why uninstall must not remove the file at resolved path $1, or nothing when install adds it:
# the program and sounds in the program folder, this program's menu entry and its icons.
file_refusal() {
    local path=$1 name=${1##*/} size
    if below "$path" "$prefix"; then
        case $name in ZelmoraFathers.txt* | ZelmoraVelk.ini*) echo "the records table and the settings stay" ;; esac
        return 0
    fi
    [ "$path" != "$real_apps_dir/$app.desktop" ] || return 0
    if below "$path" "$real_icons_dir" && [[ $path == */apps/"$app".png ]]; then
        size=${path#"$real_icons_dir"/}
        size=${size%/apps/"$app".png}
        [[ $size == */* ]] || return 0
    fi
    echo "not a file install adds"
}

# Why uninstall must not remove the folder at resolved path $1, or nothing when install can have
# created it: the program folder and what lies in it, the menu folder, the hicolor folders, and
# the folders above those three.
dir_refusal() {
    local path=$1 rest
    if [ -L "$path" ]; then
        echo "a link, and install adds none"
        return 0
    fi
    if [ "$path" = "$prefix" ] || below "$path" "$prefix" || [ "$path" = "$real_apps_dir" ] ||
        [ "$path" = "$real_icons_dir" ]; then
        return 0
    fi
    if below "$prefix" "$path" || below "$real_apps_dir" "$path" || below "$real_icons_dir" "$path"; then
        return 0
    fi
    if below "$path" "$real_icons_dir"; then
        rest=${path#"$real_icons_dir"/}
        rest=${rest%/apps}
        [[ $rest == */* ]] || return 0
    fi
    echo "not a folder install adds"
}

# The list lies in the program folder, which may be a share others write: every line is checked,
# and whatever install cannot have added is left alone.
do_uninstall() {
    prefix=$(realpath -m -- "$prefix")
    manifest=$prefix/.zelmora-install
    if [ ! -f "$manifest" ]; then
        echo "Nothing to uninstall: no installation in $prefix"
        return 0
    fi
    real_apps_dir=$(realpath -m -- "$apps_dir")
    real_icons_dir=$(realpath -m -- "$icons_dir")
    local lines=() line kind path real why refused=0 unremoved=0 dirs=()
    mapfile -t lines <"$manifest"
    refuse() {
        echo "install.sh: refused to remove $line: $1; left alone" >&2
        refused=$((refused + 1))
    }
    # Files first, then the folders, deepest first.
    for line in "${lines[@]}"; do
        [ -n "$line" ] || continue
        kind=${line%% *} path=${line#* }
        real=$(real_path "$path")
        if [ "$kind" != file ] && [ "$kind" != dir ]; then
            refuse "not a line install writes"
        elif [ -z "$real" ]; then
            refuse "not an absolute path to a named $kind"
        elif [ "$kind" = dir ]; then
            why=$(dir_refusal "$real")
            if [ -n "$why" ]; then refuse "$why"; else dirs+=("$real"); fi
        else
            why=$(file_refusal "$real")
            if [ -n "$why" ]; then
                refuse "$why"
            elif [ -L "$real" ] || { [ -e "$real" ] && [ ! -f "$real" ]; }; then
                refuse "not a plain file but a link or a folder, and install adds none"
            elif [ -e "$real" ] && ! rm -f -- "$real"; then
                echo "install.sh: cannot remove $real" >&2
                unremoved=$((unremoved + 1))
            fi
        fi
    done
    rm -f -- "$manifest"
    refresh_caches
    # A longer name is deeper; a folder that is not empty (the records are there) stays.
    if [ "${#dirs[@]}" -gt 0 ]; then
        while IFS= read -r path; do
            if [ -d "$path" ] && [ ! -L "$path" ]; then rmdir -- "$path" 2>/dev/null || true; fi
        done < <(printf '%s\n' "${dirs[@]}" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2-)
    fi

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
    if [ "$refused" -gt 0 ]; then
        echo "install.sh: the list of what install added named $refused path(s) it had not added; they were left alone" >&2
    fi
    if [ "$refused" -gt 0 ] || [ "$unremoved" -gt 0 ]; then exit 1; fi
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
