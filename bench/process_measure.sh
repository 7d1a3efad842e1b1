#!/usr/bin/env bash
# The game as a process on a real X server (Xvfb with openbox), each start in a fresh copy of
# the program folder:
#   start-up  from the launch until the window is mapped (xdotool), and until the window's
#             pixels show the well's grid colour, the first painted well (paint_probe reads them
#             about every millisecond; without it, ImageMagick captures); median of the starts
#   CPU       on one more start, left untouched: the process's utime+stime over the idle time,
#             as a share of one core, from /proc/PID/stat; Xvfb's share beside it
#   memory    VmRSS and VmHWM (/proc/PID/status) at the end of that time
# and then the gravity timer's period over a minute (tick_period_bench, no X server needed).
#
# usage: process_measure.sh BUILD_DIR
# environment: ZELMORA_STARTUP_RUNS (5), ZELMORA_IDLE_SECONDS (20), ZELMORA_TICK_SECONDS (60)
set -euo pipefail

build=${1:?usage: process_measure.sh BUILD_DIR}
runs=${ZELMORA_STARTUP_RUNS:-5}
idle=${ZELMORA_IDLE_SECONDS:-20}
tick_seconds=${ZELMORA_TICK_SECONDS:-60}
program=$build/game/zelmora
grid_colour='srgb(150,175,175)'  # the grid's 0x00AFAF96 as a capture's histogram spells it
grid_hex=96AFAF
probe=$build/bench/paint_probe  # without it, whole-window captures with ImageMagick

work=
pids=()  # Xvfb and openbox
game_pid=
stop_game() {
    if [ -n "$game_pid" ]; then
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=
    fi
}
cleanup() {
    stop_game
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [ -n "$work" ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Wall-clock milliseconds since the epoch, as paint_probe reports them; bash 5 needs no process.
if [ -n "${EPOCHREALTIME:-}" ]; then
    now_ms() {
        local t=${EPOCHREALTIME/[.,]/}
        echo $((t / 1000))
    }
else
    now_ms() { date +%s%3N; }
fi

# utime+stime of a process in clock ticks; the fields after the command name in parentheses.
cpu_ticks() {
    local stat
    { stat=$(<"/proc/$1/stat"); } 2>/dev/null || return 1
    stat=${stat##*) }
    read -r -a f <<<"$stat"
    echo $((f[11] + f[12]))
}
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2>/dev/null; }

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? 100 * a / b : 0) }'; }

measure_process() {
    local tool
    for tool in Xvfb openbox xdotool xprop; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP process measurements: $tool is missing (scripts/setup.sh installs it)"
            return 0
        fi
    done
    if [ ! -x "$program" ]; then
        echo "SKIP process measurements: no $program"
        return 0
    fi
    if [ ! -x "$probe" ] && ! command -v import >/dev/null; then
        echo "SKIP process measurements: neither $probe nor ImageMagick's import"
        return 0
    fi
    work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-measure.XXXXXX")
    local hz
    hz=$(getconf CLK_TCK)

    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    local xvfb=$!
    pids+=("$xvfb")
    local until=$((SECONDS + 20))
    until [ -s "$work/display" ]; do
        [ "$SECONDS" -lt "$until" ] || { echo "SKIP process measurements: Xvfb did not start"; return 0; }
        sleep 0.05
    done
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ "$SECONDS" -lt "$until" ] || { echo "SKIP process measurements: openbox did not start"; return 0; }
        sleep 0.05
    done

    local run startups=() maps=() polls=()
    for ((run = 1; run <= runs; run++)); do
        launch "$run" || return 1
        maps+=($((t_map - t0)))
        startups+=($((t_paint - t0)))
        polls+=("$capture_avg")
        printf 'start-up run %d: window mapped %d ms, well painted %d ms\n' \
            "$run" $((t_map - t0)) $((t_paint - t0))
        stop_game
    done
    echo
    echo "== process figures (Xvfb + openbox, SDL_AUDIODRIVER=dummy)"
    printf 'start-up to mapped window, median    %s ms   (%d fresh starts: %s)\n' \
        "$(printf '%s\n' "${maps[@]}" | median)" "$runs" "${maps[*]}"
    printf 'start-up to painted well, median     %s ms   (%d fresh starts: %s; %s)\n' \
        "$(printf '%s\n' "${startups[@]}" | median)" "$runs" "${startups[*]}" \
        "$(if [ -x "$probe" ]; then echo "pixels read every ~1 ms"; else echo "captures of ~$(printf '%s\n' "${polls[@]}" | median) ms"; fi)"

    # One more start, left untouched. Something outside may end it (a program killing every
    # process of this name): then it is started once more, twice at most.
    local attempt
    for ((attempt = 1; attempt <= 3; attempt++)); do
        launch idle || return 1
        if measure_idle "$hz" "$xvfb"; then
            stop_game
            return 0
        fi
        local status=0
        wait "$game_pid" 2>/dev/null || status=$?
        game_pid=
        echo "the game ended during the idle run (exit status $status, not by this script); once more"
    done
    echo "FAIL: the game kept ending during the idle run"
    return 1
}

# Starts the game in a fresh copy of the program folder (the first start of a new installation)
# and waits for its painted well. Sets game_pid, t0, t_map, t_paint (ms) and capture_avg.
launch() {
    local game=$work/game-$1
    cp -r "$build/game" "$game"
    rm -f "$game/ZelmoraFathers.txt" "$game/ZelmoraVelk.ini"
    local id="" capture_ms=0 captures=0
    t0=$(now_ms)
    (cd "$game" && exec env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy ./zelmora) \
        >"$work/zelmora-$1.log" 2>&1 &
    game_pid=$!
    # No --sync: it polls only twice a second.
    while [ -z "$id" ]; do
        kill -0 "$game_pid" 2>/dev/null || { echo "FAIL: the game ended before its window appeared"; cat "$work/zelmora-$1.log"; return 1; }
        [ $(($(now_ms) - t0)) -lt 30000 ] || { echo "FAIL: no window within 30 s"; return 1; }
        id=$(xdotool search --onlyvisible --name '^Zelmora XII VELK$' 2>/dev/null | head -n1 || true)
    done
    t_map=$(now_ms)
    if [ -x "$probe" ]; then
        # Reads the window's pixels about every millisecond.
        local seen_us
        seen_us=$("$probe" "$id" "$grid_hex" 30000) || { echo "FAIL: the well was not painted within 30 s"; return 1; }
        t_paint=$((seen_us / 1000))
        capture_avg=1
        return 0
    fi
    while :; do
        [ $(($(now_ms) - t0)) -lt 30000 ] || { echo "FAIL: the well was not painted within 30 s"; return 1; }
        local c0 histogram
        c0=$(now_ms)
        histogram=$(import -window "$id" -format '%c' histogram:info:- 2>/dev/null || true)
        capture_ms=$((capture_ms + $(now_ms) - c0))
        captures=$((captures + 1))
        if [[ $histogram == *"$grid_colour"* ]]; then
            t_paint=$(now_ms)
            capture_avg=$((capture_ms / captures))
            return 0
        fi
    done
}

# The started game runs untouched: its CPU share over the idle time (and Xvfb's), its memory at
# the end. Fails if the game is gone meanwhile.
measure_idle() {
    local hz=$1 xvfb=$2 pid=$game_pid
    local startup_cpu a0 x0 b0 t_a t_b seg=() s_prev s_now t_prev t_now k
    startup_cpu=$(cpu_ticks "$pid") || return 1
    sleep 1
    t_a=$(now_ms)
    a0=$(cpu_ticks "$pid") || return 1
    x0=$(cpu_ticks "$xvfb")
    s_prev=$a0
    t_prev=$t_a
    for ((k = 0; k < 4; k++)); do
        sleep "$(awk -v s="$idle" 'BEGIN { print s / 4 }')"
        s_now=$(cpu_ticks "$pid") || return 1
        t_now=$(now_ms)
        seg+=("$(percent "$(((s_now - s_prev) * 1000 / hz))" $((t_now - t_prev)))")
        s_prev=$s_now
        t_prev=$t_now
    done
    t_b=$t_now
    b0=$s_now
    local x1 rss hwm anon threads
    x1=$(cpu_ticks "$xvfb")
    rss=$(status_kb "$pid" VmRSS) && hwm=$(status_kb "$pid" VmHWM) &&
        anon=$(status_kb "$pid" RssAnon) && threads=$(status_kb "$pid" Threads) || return 1
    [ -n "$threads" ] || return 1
    local wall=$((t_b - t_a))
    printf 'CPU time until the well was painted  %d ms\n' $((startup_cpu * 1000 / hz))
    printf 'CPU share, game untouched %5.1f s   %s %% of one core   (per quarter: %s %%)\n' \
        "$(awk -v w="$wall" 'BEGIN { print w / 1000 }')" \
        "$(percent $(((b0 - a0) * 1000 / hz)) "$wall")" "${seg[*]}"
    printf 'CPU share of Xvfb meanwhile          %s %% of one core\n' \
        "$(percent $(((x1 - x0) * 1000 / hz)) "$wall")"
    printf 'resident memory after %d s           VmRSS %d kB (%.1f MiB), VmHWM %d kB (%.1f MiB), of it anonymous %d kB; %d threads\n' \
        $(((t_b - t0) / 1000)) "$rss" "$(awk -v k="$rss" 'BEGIN { print k / 1024 }')" \
        "$hwm" "$(awk -v k="$hwm" 'BEGIN { print k / 1024 }')" "$anon" "$threads"
}

measure_process

echo
echo "== gravity timer period over ${tick_seconds} s (tick_period_bench)"
if [ -x "$build/bench/tick_period_bench" ]; then
    QT_QPA_PLATFORM=offscreen "$build/bench/tick_period_bench" "$tick_seconds"
else
    echo "SKIP: no $build/bench/tick_period_bench"
fi
