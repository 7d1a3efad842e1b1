#!/usr/bin/env bash
# Packs the build's program folder into the players' archive and checks what it holds; with
# "start", unpacks it into a fresh folder and starts ./zelmora from there under Xvfb.
#
# usage: package_test.sh list|start SOURCE_DIR GAME_DIR ICON_DIR VERSION ARCH
#   list   the archive's name and files; files a game left in the build's folder stay out
#   start  the unpacked program opens its window and writes a fresh records file beside itself
set -euo pipefail

mode=${1:?usage: package_test.sh list|start SOURCE_DIR GAME_DIR ICON_DIR VERSION ARCH}
source_dir=${2:?}
game_dir=${3:?}
icon_dir=${4:?}
version=${5:?}
arch=${6:?}
name=zelmora-xii-velk-$version

pack() {
    local out=$1
    mkdir -p "$out"
    bash "$source_dir/scripts/package.sh" "$game_dir" "$icon_dir" "$version" "$out" "$arch" >/dev/null
    echo "$out/$name-linux-$arch.tar.gz"
}

if [ "$mode" = list ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-package.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    # The build's folder after a game: the records, the settings and a lock left by a crash.
    cp -r "$game_dir" "$work/game"
    for f in ZelmoraFathers.txt ZelmoraVelk.ini ZelmoraFathers.txt.lock; do echo x >"$work/game/$f"; done
    game_dir=$work/game
    archive=$(pack "$work/out")
    [ -f "$archive" ] || { echo "FAIL: no archive $archive: $(ls "$work/out")"; exit 1; }

    expected=("$name/" "$name/README.txt" "$name/icons/" "$name/icons/hicolor/" "$name/install.sh"
        "$name/sound/" "$name/zelmora" "$name/zelmora-xii-velk.desktop" "$name/zelmora-xii-velk.png")
    for size in 16 22 24 32 48 64 128 256; do
        expected+=("$name/icons/hicolor/${size}x$size/" "$name/icons/hicolor/${size}x$size/apps/"
            "$name/icons/hicolor/${size}x$size/apps/zelmora-xii-velk.png")
    done
    for sound in down1.WAV left1.wav right1.wav rotate1.wav drop1.wav dellin1.wav zelmora1.wav; do
        expected+=("$name/sound/$sound")
    done
    listed=$(tar -tzf "$archive" | LC_ALL=C sort)
    wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
    if [ "$listed" != "$wanted" ]; then
        echo "FAIL: the archive's files differ from the expected ones:"
        diff <(echo "$wanted") <(echo "$listed") || true
        exit 1
    fi

    tar -xzf "$archive" -C "$work"
    failures=0
    [ -x "$work/$name/zelmora" ] || { echo "FAIL: zelmora is not executable"; failures=1; }
    [ -x "$work/$name/install.sh" ] || { echo "FAIL: install.sh is not executable"; failures=1; }
    packed_version=$("$work/$name/zelmora" --version 2>&1) || true
    [ "$packed_version" = "Zelmora XII VELK $version" ] ||
        { echo "FAIL: the packed program says: $packed_version"; failures=1; }
    desktop-file-validate "$work/$name/zelmora-xii-velk.desktop" ||
        { echo "FAIL: the archive's menu entry does not validate"; failures=1; }
    [ "$failures" -eq 0 ] || exit 1
    echo "the archive holds the expected files"
    exit 0
fi

[ "$mode" = start ] || { echo "unknown mode $mode"; exit 2; }
program=$game_dir/zelmora  # lib.sh starts the program of this name from $game
shots=
# shellcheck source=../e2e/lib.sh
source "$source_dir/tests/e2e/lib.sh"

archive=$(pack "$work/out")
mkdir -p "$work/unpacked here" "$work/elsewhere"
tar -xzf "$archive" -C "$work/unpacked here"
game="$work/unpacked here/$name"
records=$game/ZelmoraFathers.txt
settings=$game/ZelmoraVelk.ini

start_display
start_program
wait_for 10 test -s "$records" || fail "no records file beside the unpacked program"
[ "$(od -An -c "$records" | tr -s ' \n' ' ')" = " T a v i k \r \n 0 \r \n " ] ||
    fail "fresh records file: $(od -c "$records")"
wait_for 10 test -s "$settings" || fail "no settings file beside the unpacked program"
if [ -n "$(ls -A "$work/elsewhere")" ]; then
    fail "files written to the starting folder: $(ls "$work/elsewhere")"
fi
log "the unpacked program started and wrote its files beside itself"
