#!/usr/bin/env bash
# "--version" prints the build's version and ends at once, wherever it stands among the
# arguments, without needing a display (a window would fail here: no X server is named).
#
# usage: version_test.sh PROGRAM VERSION
set -euo pipefail

program=${1:?usage: version_test.sh PROGRAM VERSION}
version=${2:?}
expected="Zelmora XII VELK $version"
failures=0
work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-version.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/game" "$work/elsewhere"
cp "$program" "$work/game/zelmora"

# arguments | what they show
cases=(
    "--version"
    "--unknown --version"
    "--version --another"
)
for args in "${cases[@]}"; do
    read -ra argv <<<"$args"
    status=0
    out=$(cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        timeout 20 "$work/game/zelmora" "${argv[@]}" 2>&1) || status=$?
    if [ "$status" -ne 0 ] || [ "$out" != "$expected" ]; then
        echo "FAIL [$args]: status $status, output: $out"
        failures=$((failures + 1))
    fi
done

# Asking for the version writes no records or settings anywhere.
left=$(find "$work/game" "$work/elsewhere" -name 'Zelmora*')
if [ -n "$left" ]; then
    echo "FAIL: files written: $left"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
