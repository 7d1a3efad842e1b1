#!/usr/bin/env bash
# The memory a game leaves behind: zelmora_games plays GAMES games in one process (level 10, the
# real dialogs answered OK and "Да") under Xvfb + openbox, in a fresh copy of BUILD's program
# folder, and prints resident and heap figures after 0, 1, 2, ... games.
#
#   bench/games_memory.sh BUILD [GAMES] [grow|full] [heaptrack]
#
# grow (the default): the records table as a first start leaves it, one entry; every result
#   enters it, so it gains a line a game, as the table is meant to, up to 99.
# full: a table of 99 entries that no level-10 result beats; no name is asked, the table stays
#   as it is, and whatever still grows from game to game is not the table.
# heaptrack: the same run under heaptrack; its file and its summary (peak, leaked at the end,
#   the largest leaking places) are printed after the figures.
# Skips (exit 77) when Xvfb or openbox is missing, or heaptrack when asked for.
set -euo pipefail
source "$(dirname "$0")/x_tools.sh"
build=${1:-build}
games=${2:-50}
table=${3:-grow}
profiler=${4:-}
for tool in Xvfb openbox xprop ${profiler:+heaptrack heaptrack_print}; do
    command -v "$tool" >/dev/null || { echo "SKIP games memory: $tool is missing"; exit 77; }
done
[ -x "$build/bench/zelmora_games" ] || { echo "SKIP games memory: no $build/bench/zelmora_games"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-games.XXXXXX")
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

started=yes
xvfb_start "$work" || started=no
pids+=("$xvfb_pid")
[ "$started" = yes ] || { echo "SKIP games memory: Xvfb did not start"; exit 77; }
openbox_start "$work" || started=no
pids+=("$openbox_pid")
[ "$started" = yes ] || { echo "SKIP games memory: openbox did not start"; exit 77; }

folder=$work/game
cp -r "$build/game" "$folder"
cp "$build/bench/zelmora_games" "$folder/"
rm -f "$folder/ZelmoraFathers.txt" "$folder/ZelmoraVelk.ini"
if [ "$table" = full ]; then
    for i in $(seq 1 99); do printf 'Champion%02d\r\n 999999 \r\n' "$i"; done >"$folder/ZelmoraFathers.txt"
fi

echo "== $games games at level 10 in one process, records table: $table${profiler:+, under heaptrack}"
run=(./zelmora_games "$games")
[ -n "$profiler" ] && run=(heaptrack -o "$work/heaptrack" "${run[@]}")
(cd "$folder" && exec env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state" \
    "${run[@]}") >"$work/out.log" 2>"${ZELMORA_GAMES_ERR:-$work/err.log}" || { cat "$work/out.log" "$work/err.log"; exit 1; }
# The table of figures, and the growth per game from game 2 on.
grep -E '^ *(games|[0-9]+ )' "$work/out.log" | tee "$work/figures"
awk -v n="$games" '$1 == 2 { r2 = $2; a2 = $3; h2 = $4 } $1 == n { rn = $2; an = $3; hn = $4 }
    END { if (n > 2) printf "from 2 to %d games: VmRSS %+d kB, RssAnon %+d kB, heap in use %+.1f kB (%+.2f kB a game)\n",
        n, rn - r2, an - a2, hn - h2, (hn - h2) / (n - 2) }' "$work/figures"
if [ -n "$profiler" ]; then
    file=$(find "$work" -maxdepth 1 -name 'heaptrack.*' | head -n1)
    mkdir -p "$build/bench-out"
    kept=$build/bench-out/heaptrack-games$games-$table.zst
    cp "$file" "$kept"
    # What was still allocated when the program ended, with its controller and windows alive.
    { heaptrack_print -f "$kept" --print-leaks 1 --print-peaks 0 --print-allocators 0 \
        --print-temporary 0 -n 12 2>/dev/null || true; } | sed -n '/^MEMORY LEAKS/,$p' | head -n 300
    echo "heaptrack file: $kept"
fi
