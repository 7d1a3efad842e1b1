#!/usr/bin/env bash
# Packs the program folder for players into one archive:
# zelmora-xii-velk-VERSION-linux-ARCH.tar.gz holding zelmora-xii-velk-VERSION/ with the program,
# its sounds, the players' README, the menu entry, the icon and the installer.
#
# usage: package.sh GAME_DIR ICON_DIR VERSION OUT_DIR [ARCH]
#   GAME_DIR  the built program folder (zelmora and sound/)
#   ICON_DIR  the rendered hicolor tree
#   OUT_DIR   where the archive goes (a folder of the build)
set -euo pipefail

game_dir=${1:?usage: package.sh GAME_DIR ICON_DIR VERSION OUT_DIR [ARCH]}
icon_dir=${2:?}
version=${3:?}
out_dir=${4:?}
arch=${5:-$(uname -m)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(dirname "$here")

app=zelmora-xii-velk
name=$app-$version
archive=$out_dir/$name-linux-$arch.tar.gz

[ -x "$game_dir/zelmora" ] || { echo "package.sh: no program in $game_dir" >&2; exit 1; }
[ -d "$game_dir/sound" ] || { echo "package.sh: no sound folder in $game_dir" >&2; exit 1; }

stage=$(mktemp -d "$out_dir/package.XXXXXX")
trap 'rm -rf "$stage"' EXIT
folder=$stage/$name
mkdir -p "$folder/sound" "$folder/icons"

# Only the program and its sounds: records or settings left in the build's folder by a test run
# or a game stay out of the archive.
# Players get the program without its debugging information.
if command -v strip >/dev/null; then
    strip --strip-debug -o "$folder/zelmora" "$game_dir/zelmora"
else
    cp "$game_dir/zelmora" "$folder/"
fi
cp "$game_dir"/sound/* "$folder/sound/"
cp -r "$icon_dir" "$folder/icons/hicolor"
cp "$icon_dir/256x256/apps/$app.png" "$folder/$app.png"
cp "$source_dir/packaging/README.txt" "$folder/README.txt"
cp "$here/install.sh" "$folder/install.sh"
chmod 755 "$folder/zelmora" "$folder/install.sh"
bash "$here/install.sh" entry >"$folder/$app.desktop"

# Files in name order and owned by no one user, so the archive unpacks alike for everybody.
tar --sort=name --owner=0 --group=0 --numeric-owner -C "$stage" -czf "$archive.new" "$name"
mv -f "$archive.new" "$archive"
echo "$archive"
