#!/usr/bin/env bash
# The game as a process on a real X server (Xvfb with openbox), side by side with two floors
# measured in the same run by the same code: a bare Qt window woken 64 times a second by the
# game's gravity timer (floor_reference), and a plain xcb client that shows what the game shows
# in the case, sending the pixels of the rectangles the game changes, once each, one flush a
# tick (raw_floor). Every program starts in a fresh copy of the program folder.
#
#   CPU       the run time of all the program's threads over a stretch of time (the scheduler's
#             count in /proc/PID/task/*/sched, else utime+stime from /proc/PID/stat), as a
#             share of one core, and as ratios to the bare timer's share and to the raw client's
#             share for the same case in the same run:
#               long cases, one start each, 1 s after the first paint, ZELMORA_IDLE_SECONDS:
#                 the bare timer; the timer setting two label texts a tick; the game untouched at
#                 level 0 (its first figure's time bonus runs out in the first 2 s); the game
#                 with a key every 100 ms (Left, Up, Right, Up, ... through xdotool)
#               short cases, ZELMORA_SHORT_STARTS starts summed, 0.3 s to 1.8 s after the first
#                 paint: the bare timer; the game's first figure falling while its time bonus
#                 runs (a caption rewritten every tick); the game started at level 10 (a figure
#                 falls a row every tick and lands about three times a second; the well fills in
#                 about 2.8 s, so the game over is left out); the game with a landing every 20
#                 ticks and no falls (zelmora_at_level landing: the figure put on its landing row,
#                 the time bonus counting down between)
#               the raw client: each game case as the game's (keys too, through xdotool), from
#                 its mapped window
#             each case ZELMORA_CPU_ROUNDS times, round by round; the table gives the median
#             share, and against the raw client the median and the worst of the rounds' ratios
#             (round r of the game over round r of the floor), alone and with the X server's
#             CPU (Xvfb's, over the same stretch) added to both
#   start-up  from the launch until the window is mapped (xdotool) and until the window's pixels
#             show the well's grid colour (paint_probe reads them about every millisecond;
#             without it, ImageMagick captures): median over the short level-0 starts
#   memory    VmRSS and VmHWM (/proc/PID/status) at the end of the untouched level-0 case
#   landing   ui_bench on this X server: a landing with the Statistic window shown, the first
#             landings of a game against those after 5000 lines in the list
#   traffic   the game and the raw client in each case once more, behind xtrace (the requests)
#             and strace (the writes on the socket): images put, pixels, bytes and writes a
#             tick, and a landing's tick alone
# and then the gravity timer's period over a minute (tick_period_bench, no X server needed).
#
# usage: process_measure.sh BUILD_DIR [OTHER_BUILD_DIR]
#   With a second build folder (another version of the game, e.g. built from an older commit)
#   each game case runs for both, interleaved, beside the same floor.
# environment: ZELMORA_IDLE_SECONDS (20), ZELMORA_CPU_ROUNDS (3), ZELMORA_SHORT_STARTS (5),
#   ZELMORA_TICK_SECONDS (60)
set -euo pipefail
source "$(dirname "$0")/x_tools.sh"

build=${1:?usage: process_measure.sh BUILD_DIR [OTHER_BUILD_DIR]}
builds=("$build")
if [ -n "${2:-}" ]; then builds+=("$2"); fi
idle=${ZELMORA_IDLE_SECONDS:-20}
rounds=${ZELMORA_CPU_ROUNDS:-3}
short_starts=${ZELMORA_SHORT_STARTS:-5}
tick_seconds=${ZELMORA_TICK_SECONDS:-60}
grid_colour='srgb(150,175,175)' # the grid's 0x00AFAF96 as a capture's histogram spells it
grid_hex=96AFAF
probe=$build/bench/paint_probe # without it, whole-window captures with ImageMagick
floor=$(cd "$build" && pwd)/bench/floor_reference
raw=$(cd "$build" && pwd)/bench/raw_floor # built with xcb; without it the raw ratios are n/a
game_title='Zelmora XII VELK'
floor_title='Zelmora floor reference'
raw_title='Zelmora raw floor'

work=
pids=() # Xvfb and openbox
game_pid=
keys_pid=
stop_game() {
    if [ -n "$keys_pid" ]; then
        kill "$keys_pid" 2>/dev/null || true
        wait "$keys_pid" 2>/dev/null || true
        keys_pid=
        # xdotool stopped between a press and its release leaves the key down, repeating into
        # every program measured after it.
        xdotool keyup Left Up Right 2>/dev/null || true
    fi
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
# Sleeps until the wall-clock millisecond given.
sleep_until_ms() {
    local left=$(($1 - $(now_ms)))
    if [ "$left" -gt 0 ]; then sleep "$(awk -v ms="$left" 'BEGIN { printf "%.3f", ms / 1000 }')"; fi
}

# utime+stime of a process in clock ticks; the fields after the command name in parentheses.
cpu_ticks() {
    local stat
    { stat=$(<"/proc/$1/stat"); } 2>/dev/null || return 1
    stat=${stat##*) }
    read -r -a f <<<"$stat"
    echo $((f[11] + f[12]))
}
# CPU time of all threads of a process in microseconds: the scheduler's own count where the
# kernel shows it (/proc/PID/task/*/sched, nanoseconds), else utime+stime (clock ticks).
if [ -r "/proc/$$/sched" ] && grep -q '^se.sum_exec_runtime' "/proc/$$/sched"; then
    cpu_us() {
        awk '$1 == "se.sum_exec_runtime" { t += $3 } END { if (NR == 0) exit 1; printf "%d\n", t * 1000 }' \
            /proc/"$1"/task/*/sched 2>/dev/null
    }
    cpu_source='the scheduler'"'"'s run time of every thread (/proc/PID/task/*/sched)'
else
    cpu_us() {
        local t
        t=$(cpu_ticks "$1") || return 1
        echo $((t * 1000000 / hz))
    }
    cpu_source='utime+stime (/proc/PID/stat)'
fi
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2>/dev/null; }

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# A share in percent, a line of its own: a case's file holds a line a round.
percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", (b > 0 ? 100 * a / b : 0) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "n/a" || b == "n/a" || b <= 0) print "n/a"; else printf "%.2fx", a / b }'; }

hz=$(getconf CLK_TCK)

start_display() {
    local started=yes
    xvfb_start "$work" || started=no
    pids+=("$xvfb_pid")
    [ "$started" = yes ] || { echo "SKIP process measurements: Xvfb did not start"; return 1; }
    openbox_start "$work" || started=no
    pids+=("$openbox_pid")
    [ "$started" = yes ] || { echo "SKIP process measurements: openbox did not start"; return 1; }
}

# launch KIND BUILD [ARGS...]: starts a program in a fresh copy of BUILD's program folder and
# waits for its window (and, for the game, for its painted well). KIND is game, level (the game
# started by zelmora_at_level), floor (floor_reference) or raw (raw_floor); a floor counts as
# painted when mapped. Sets game_pid, window_id, t0, t_map, t_paint (ms).
runs=0
wrap=() # a command that runs the program, as traffic_case sets it
launch() {
    local kind=$1 from=$2
    shift 2
    runs=$((runs + 1))
    local folder=$work/run-$runs exe title=$game_title
    cp -r "$from/game" "$folder"
    rm -f "$folder/ZelmoraFathers.txt" "$folder/ZelmoraVelk.ini"
    case $kind in
        game) exe=./zelmora ;;
        level) cp "$from/bench/zelmora_at_level" "$folder/" && exe=./zelmora_at_level ;;
        floor) exe=$floor title=$floor_title ;;
        raw) exe=$raw title=$raw_title ;;
    esac
    local id=""
    t0=$(now_ms)
    (cd "$folder" && exec env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "${wrap[@]}" "$exe" "$@") \
        >"$work/run-$runs.log" 2>&1 &
    game_pid=$!
    # No --sync: it polls only twice a second.
    while [ -z "$id" ]; do
        kill -0 "$game_pid" 2>/dev/null || { echo "FAIL: $exe ended before its window appeared"; cat "$work/run-$runs.log"; return 1; }
        [ $(($(now_ms) - t0)) -lt 30000 ] || { echo "FAIL: no window of $exe within 30 s"; return 1; }
        id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1 || true)
    done
    t_map=$(now_ms)
    window_id=$id
    if [ "$kind" = floor ] || [ "$kind" = raw ]; then
        t_paint=$t_map
        return 0
    fi
    if [ -x "$probe" ]; then
        # Reads the window's pixels about every millisecond.
        local seen_us
        seen_us=$("$probe" "$id" "$grid_hex" 30000) || { echo "FAIL: the well was not painted within 30 s"; return 1; }
        t_paint=$((seen_us / 1000))
        return 0
    fi
    while :; do
        [ $(($(now_ms) - t0)) -lt 30000 ] || { echo "FAIL: the well was not painted within 30 s"; return 1; }
        local histogram
        histogram=$(import -window "$id" -format '%c' histogram:info:- 2>/dev/null || true)
        if [[ $histogram == *"$grid_colour"* ]]; then
            t_paint=$(now_ms)
            return 0
        fi
    done
}

# measure FROM_MS TO_MS: the started program's CPU time between two wall-clock moments after
# its paint, and the X server's over the same stretch; sets cpu_us_used and x_us_used
# (microseconds) and wall_ms. Fails if the program is gone meanwhile.
measure() {
    local a b t_a t_b xa xb
    sleep_until_ms "$1"
    t_a=$(now_ms)
    a=$(cpu_us "$game_pid") || return 1
    xa=$(cpu_us "$xvfb_pid") || return 1
    sleep_until_ms "$2"
    b=$(cpu_us "$game_pid") || return 1
    xb=$(cpu_us "$xvfb_pid") || return 1
    t_b=$(now_ms)
    cpu_us_used=$((b > a ? b - a : 0))
    x_us_used=$((xb > xa ? xb - xa : 0))
    wall_ms=$((t_b - t_a))
}

# Arrow keys to the game, one every 100 ms, for about the given seconds.
press_keys() {
    local keys=() k
    local pattern=(Left Up Right Up)
    for ((k = 0; k < $1 * 10; k++)); do keys+=("${pattern[k % 4]}"); done
    xdotool windowactivate --sync "$window_id" 2>/dev/null || xdotool windowfocus --sync "$window_id" 2>/dev/null || true
    xdotool key --delay 100 "${keys[@]}" 2>/dev/null &
    keys_pid=$!
}

# long_case NAME KIND BUILD [keys] [ARGS...]: one start, the idle time measured 1 s after the
# paint; the share goes to the file of the case. The untouched game also records its memory.
long_case() {
    local name=$1 kind=$2 from=$3 keys=$4
    shift 4
    launch "$kind" "$from" "$@" || return 1
    local start=$((t_paint + 1000))
    if [ "$keys" = keys ]; then
        sleep_until_ms "$start"
        press_keys "$idle"
    fi
    measure "$start" $((start + idle * 1000)) || { echo "FAIL: $name ended during its measurement"; return 1; }
    percent "$cpu_us_used" $((wall_ms * 1000)) >>"$work/case-$name"
    percent $((cpu_us_used + x_us_used)) $((wall_ms * 1000)) >>"$work/xcase-$name"
    if [ "$name" = "idle-${from//\//_}" ]; then
        local rss hwm anon
        rss=$(status_kb "$game_pid" VmRSS) && hwm=$(status_kb "$game_pid" VmHWM) && anon=$(status_kb "$game_pid" RssAnon)
        echo "$rss" >>"$work/rss-$name"
        echo "$hwm" >>"$work/hwm-$name"
        echo "$anon" >>"$work/anon-$name"
    fi
    stop_game
}

# short_case NAME KIND BUILD [ARGS...]: ZELMORA_SHORT_STARTS starts, each measured from 0.3 s to
# 1.8 s after its paint; their CPU and wall times summed. Level-0 game starts also give the
# start-up times.
short_case() {
    local name=$1 kind=$2 from=$3
    shift 3
    local n cpu=0 xcpu=0 wall=0
    for ((n = 0; n < short_starts; n++)); do
        launch "$kind" "$from" "$@" || return 1
        if [ "$kind" = game ]; then
            echo $((t_map - t0)) >>"$work/map-${from//\//_}"
            echo $((t_paint - t0)) >>"$work/paint-${from//\//_}"
        fi
        measure $((t_paint + 300)) $((t_paint + 1800)) || { echo "FAIL: $name ended during its measurement"; return 1; }
        cpu=$((cpu + cpu_us_used))
        xcpu=$((xcpu + x_us_used))
        wall=$((wall + wall_ms * 1000))
        stop_game
    done
    percent "$cpu" "$wall" >>"$work/case-$name"
    percent $((cpu + xcpu)) "$wall" >>"$work/xcase-$name"
}

# case_median NAME [PREFIX]: the median of a case's rounds (PREFIX xcase: with the X server's).
case_median() {
    local file=$work/${2:-case}-$1
    if [ -s "$file" ]; then median <"$file"; else echo n/a; fi
}
share() { awk -v m="$1" 'BEGIN { if (m == "n/a") print m; else printf "%.2f", m }'; }

# A floor's row: its median share, its ratio to the bare timer's, and its share with the X
# server's over the same stretch.
row() {
    local m
    m=$(case_median "$2")
    printf '%-52s  %7s %% %9s %7s %%\n' "$1" "$(share "$m")" "$(ratio "$m" "$(case_median floor-bare)")" \
        "$(share "$(case_median "$2" xcase)")"
}

# The ratios of two cases round by round (the lines of their files are the rounds in order),
# from PREFIX-A over PREFIX-B; prints them one a line.
round_ratios() {
    local prefix=$1 a=$2 b=$3
    [ -s "$work/$prefix-$a" ] && [ -s "$work/$prefix-$b" ] || return 0
    paste -d' ' "$work/$prefix-$a" "$work/$prefix-$b" | awk '$2 > 0 { printf "%.2f\n", $1 / $2 }'
}
worst() { sort -g | awk 'END { if (NR == 0) print "n/a"; else print $1 }'; }
times() { awk -v r="$1" 'BEGIN { if (r == "n/a" || r == "") print "n/a"; else printf "%.2fx", r }'; }

# A game case's rows: for each build the median share, its ratio to the bare timer's, and its
# ratio to the raw client's share for the same case, round by round: the median and the worst
# round, alone and with the X server's CPU added to both; then each round's ratios.
game_row() {
    local label=$1 raw_case=$2 prefix=$3
    local line detail name m r x b
    line=$(printf '%-52s' "$label")
    detail=
    for b in "${builds[@]}"; do
        name=$prefix-${b//\//_}
        m=$(case_median "$name")
        r=$(round_ratios case "$name" "$raw_case")
        x=$(round_ratios xcase "$name" "$raw_case")
        line+=$(printf '  %7s %% %9s %8s %8s %8s %8s' "$(share "$m")" "$(ratio "$m" "$(case_median floor-bare)")" \
            "$(times "$(median <<<"$r")")" "$(times "$(worst <<<"$r")")" \
            "$(times "$(median <<<"$x")")" "$(times "$(worst <<<"$x")")")
        detail+=$(printf '  %s: rounds / raw floor %s; game+X / floor+X %s' "$(basename "$(cd "$b" && pwd)")" \
            "$(tr '\n' ' ' <<<"$r" | sed 's/ $//')" "$(tr '\n' ' ' <<<"$x" | sed 's/ $//')")
    done
    echo "$line"
    echo "    $detail"
}

measure_process() {
    local tool
    for tool in Xvfb openbox xdotool xprop; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP process measurements: $tool is missing (scripts/setup.sh installs it)"
            return 0
        fi
    done
    local b
    for b in "${builds[@]}"; do
        if [ ! -x "$b/game/zelmora" ] || [ ! -x "$b/bench/zelmora_at_level" ]; then
            echo "SKIP process measurements: no $b/game/zelmora or $b/bench/zelmora_at_level"
            return 0
        fi
    done
    if [ ! -x "$floor" ]; then
        echo "SKIP process measurements: no $floor"
        return 0
    fi
    if [ ! -x "$probe" ] && ! command -v import >/dev/null; then
        echo "SKIP process measurements: neither $probe nor ImageMagick's import"
        return 0
    fi
    local with_raw=yes
    if [ ! -x "$raw" ]; then
        echo "no $raw (built where pkg-config finds xcb): the raw client's cases are left out"
        with_raw=
    fi
    work=$(mktemp -d "${TMPDIR:-/tmp}/zelmora-measure.XXXXXX")
    start_display || return 0

    local round key
    for ((round = 1; round <= rounds; round++)); do
        echo "round $round of $rounds: the floors, then the game (${#builds[@]} build(s)), about $(((4 + 2 * ${#builds[@]}) * (idle + 2) + (4 + 3 * ${#builds[@]}) * short_starts * 3)) s"
        long_case floor-bare floor "$build" - || return 1
        long_case floor-labels floor "$build" - --labels || return 1
        short_case floor-bare-short floor "$build" || return 1
        if [ -n "$with_raw" ]; then
            long_case raw-untouched raw "$build" - untouched || return 1
            long_case raw-keys raw "$build" keys keys || return 1
            short_case raw-bonus raw "$build" bonus || return 1
            short_case raw-level10 raw "$build" level10 || return 1
            short_case raw-landing raw "$build" landing || return 1
        fi
        for b in "${builds[@]}"; do
            key=${b//\//_}
            long_case "idle-$key" game "$b" - || return 1
            long_case "keys-$key" game "$b" keys || return 1
            short_case "bonus-$key" game "$b" || return 1
            short_case "level10-$key" level "$b" 10 || return 1
            short_case "landing-$key" level "$b" landing || return 1
        done
    done

    echo
    echo "== CPU share of one core, game against the floors (Xvfb + openbox, SDL_AUDIODRIVER=dummy)"
    echo "CPU time: $cpu_source; $rounds rounds, a share is their median"
    echo "/ bare Qt   = share / the share of the bare Qt window with its 64 Hz timer (first row)"
    echo "/ raw floor = share / the share of the raw xcb client showing the same case's changes"
    echo "              (raw_floor: the changed rectangles' pixels by xcb_put_image, no MIT-SHM, one"
    echo "              flush a tick; same length, starts), round by round: the median of the"
    echo "              rounds' ratios and the worst round"
    echo "+X          = the same with the X server's (Xvfb's) CPU over the same stretch added to both"
    echo "all in the same run"
    printf '%-52s  %9s %9s %9s\n' floor share '/ bare Qt' 'with X'
    row "bare Qt window, 64 Hz timer, no drawing (${idle} s)" floor-bare
    row "the same, two label texts set a tick (${idle} s)" floor-labels
    row "bare Qt window, fresh starts (${short_starts} x 1.5 s)" floor-bare-short
    row "raw xcb client, untouched's changes (${idle} s)" raw-untouched
    row "raw xcb client, a key every 100 ms (${idle} s)" raw-keys
    row "raw xcb client, time bonus (${short_starts} x 1.5 s)" raw-bonus
    row "raw xcb client, level 10 (${short_starts} x 1.5 s)" raw-level10
    row "raw xcb client, a landing every 20 ticks (${short_starts} x 1.5 s)" raw-landing
    echo
    local header
    header=$(printf '%-52s' game)
    for b in "${builds[@]}"; do header+=$(printf '  %-9s %9s %8s %8s %8s %8s' "$(basename "$(cd "$b" && pwd)")" '/ bare Qt' '/ raw' 'worst' '+X / +X' 'worst'); done
    echo "$header"
    game_row "untouched, level 0 (${idle} s)" raw-untouched idle
    game_row "a key every 100 ms (${idle} s)" raw-keys keys
    game_row "time bonus running, untouched (${short_starts} x 1.5 s)" raw-bonus bonus
    game_row "level 10, untouched (${short_starts} x 1.5 s)" raw-level10 level10
    game_row "a landing every 20 ticks (${short_starts} x 1.5 s)" raw-landing landing

    echo
    for b in "${builds[@]}"; do
        key=${b//\//_}
        echo "== $b"
        printf 'start-up to mapped window, median    %s ms   (%s)\n' "$(median <"$work/map-$key")" "$(tr '\n' ' ' <"$work/map-$key")"
        printf 'start-up to painted well, median     %s ms   (%s; %s)\n' "$(median <"$work/paint-$key")" \
            "$(tr '\n' ' ' <"$work/paint-$key")" \
            "$(if [ -x "$probe" ]; then echo "pixels read every ~1 ms"; else echo "ImageMagick captures"; fi)"
        printf 'resident memory after %d s, median   VmRSS %s kB, VmHWM %s kB, of it anonymous %s kB\n' \
            $((idle + 1)) "$(median <"$work/rss-idle-$key")" "$(median <"$work/hwm-idle-$key")" "$(median <"$work/anon-idle-$key")"
        landing_figures "$b"
    done
    if [ -n "$with_raw" ]; then measure_traffic; fi
}

# traffic_case NAME KIND BUILD FROM_MS TO_MS KEYS [ARGS...]: one start with the program behind
# xtrace (its requests) and strace (its writes to the socket, counted in the kernel's filter), the
# stretch from FROM_MS to TO_MS after its paint read from both; a row of the traffic table.
traffic_case() {
    local name=$1 kind=$2 from=$3 a=$4 b=$5 keys=$6
    shift 6
    local n i tracer program
    n=$(xtrace_display) || { echo "$name: no free display number for xtrace"; return 0; }
    wrap=(xtrace -d "$DISPLAY" -D ":$n" -n --timestamps -o "$work/xt-$name" --
        strace --seccomp-bpf -f -qq -s 0 -e trace=writev,sendmsg -ttt -o "$work/st-$name")
    launch "$kind" "$from" "$@" || { wrap=(); return 1; }
    wrap=()
    if [ "$keys" = keys ]; then
        sleep_until_ms $((t_paint + 1000))
        press_keys $(((b - 1000) / 1000 + 1))
    fi
    sleep_until_ms $((t_paint + b))
    # The program under strace under xtrace: it ends first, so that both write out what they saw.
    tracer=$(pgrep -P "$game_pid" | head -n1 || true)
    program=$([ -n "$tracer" ] && pgrep -P "$tracer" | head -n1 || true)
    if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
    for ((i = 0; i < 100; i++)); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.05
    done
    stop_game
    xtrace_socket_gone "$n"
    traffic_row "$name" $((t_paint + a)) $((t_paint + b))
}

# traffic_row NAME FROM_MS TO_MS: a tick's requests from the traces, within the stretch: the
# images put (xtrace), their pixels, the bytes written to the socket and the writes (strace); and
# the same for the landings' ticks alone (a burst of requests with more than 8000 pixels put; a
# burst ends at a gap of 5 ms).
traffic_row() {
    local name=$1 a=$2 b=$3 puts writes
    [ -s "$work/xt-$name" ] && [ -s "$work/st-$name" ] || { printf '%-44s  no trace\n' "$name"; return 0; }
    puts=$(put_pixels "$work/xt-$name" | awk -v a="$a" -v b="$b" '
        function burst() { if (px > 8000) { landings++; lpx += px; lputs += bp } px = bp = 0 }
        $1 * 1000 >= a && $1 * 1000 < b {
            if ($1 - last > 0.005) burst()
            last = $1
            if ($2 > 0) { n++; pixels += $2; px += $2; bp++ }
        }
        END { burst(); printf "%d %d %d %d %d", n, pixels, landings, lpx, lputs }')
    writes=$(awk -v a="$a" -v b="$b" '
        function burst() { if (by > 30000) { landings++; lby += by; lw += bw } by = bw = 0 }
        /writev\(|sendmsg\(/ && $2 * 1000 >= a && $2 * 1000 < b {
            if ($2 - last > 0.005) burst()
            last = $2
            n++; bytes += $NF; by += $NF; bw++
        }
        END { burst(); printf "%d %d %d %d %d", n, bytes, landings, lby, lw }' "$work/st-$name")
    awk -v name="$name" -v ticks="$(((b - a) * 64 / 1000))" -v p="$puts" -v w="$writes" 'BEGIN {
        split(p, P, " "); split(w, W, " ")
        printf "%-44s  %5.2f %7.0f %7.2f %6.2f", name, P[1] / ticks, P[2] / ticks, W[2] / ticks / 1000, W[1] / ticks
        if (P[3] > 0 && W[3] > 0)
            printf "   %3d %7.0f %5.2f %7.1f %6.2f\n", P[3], P[4] / P[3], P[5] / P[3], W[4] / W[3] / 1000, W[5] / W[3]
        else
            printf "     -\n"
    }'
}

# The X traffic of the game and of the raw floor, case by case (each once, the same stretches).
measure_traffic() {
    echo
    echo "== X traffic a tick, the game against the raw floor (one start each)"
    if ! command -v xtrace >/dev/null || ! command -v strace >/dev/null || ! command -v pgrep >/dev/null; then
        echo "SKIP: xtrace, strace or pgrep is missing (scripts/setup.sh installs them)"
        return 0
    fi
    # xtrace reaches the server through its socket file, which another program may have removed
    # meanwhile (Xvfb listens on an abstract socket too, so the measurements went on): then a
    # server of its own.
    if [ ! -S "/tmp/.X11-unix/X${DISPLAY#:}" ]; then
        echo "(the socket file of $DISPLAY is gone: a new Xvfb with openbox for the traffic)"
        start_display || return 0
        if [ ! -S "/tmp/.X11-unix/X${DISPLAY#:}" ]; then
            echo "SKIP: no socket file /tmp/.X11-unix/X${DISPLAY#:} for xtrace to connect to"
            return 0
        fi
    fi
    echo "images = PutImage requests, pixels = their pixels, KB = bytes written to the X socket,"
    echo "writes = writev/sendmsg calls on it; a tick: over the stretch / its 64 Hz ticks; landings: their"
    echo "ticks alone (a burst of requests putting over 8000 pixels): count, then each one's figures"
    printf '%-44s  %5s %7s %7s %6s   %3s %7s %5s %7s %6s\n' case images pixels KB writes lands pixels imgs KB writes
    local who kind arg
    for who in game raw; do
        traffic_case "$who untouched (3.5 s to 8.5 s)" "$who" "$build" 3500 8500 - \
            $([ $who = raw ] && echo untouched) || return 1
        traffic_case "$who a key every 100 ms (1 s to 5 s)" "$who" "$build" 1000 5000 keys \
            $([ $who = raw ] && echo keys) || return 1
        for arg in bonus level10 landing; do
            if [ $who = game ]; then
                kind=level
                case $arg in
                    bonus) kind=game && set -- ;;
                    level10) set -- 10 ;;
                    landing) set -- landing ;;
                esac
            else
                kind=raw
                set -- "$arg"
            fi
            traffic_case "$who $arg (0.3 s to 1.8 s)" "$kind" "$build" 300 1800 - "$@" || return 1
        done
    done
}

# A landing with the Statistic window shown: the first landings of a game against landings with
# 5000 lines already in the list (ui_bench, on this X server, median of 3 repetitions).
landing_figures() {
    local bench=$1/bench/ui_bench
    if [ ! -x "$bench" ]; then
        echo "landing with the Statistic window shown: SKIP, no $bench"
        return 0
    fi
    local csv first later
    csv=$(QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$bench" --benchmark_filter='BM_LandingStatisticShown/(0|5000)/' \
        --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null || true)
    first=$(awk -F, '$1 ~ /LandingStatisticShown\/0\/.*_median/ { print $3 }' <<<"$csv")
    later=$(awk -F, '$1 ~ /LandingStatisticShown\/5000\/.*_median/ { print $3 }' <<<"$csv")
    if [ -z "$first" ] || [ -z "$later" ]; then
        echo "landing with the Statistic window shown: SKIP, $bench has no BM_LandingStatisticShown"
        return 0
    fi
    # The benchmark reports microseconds.
    printf 'landing with the Statistic window shown: first landings %.3f ms, after 5000 lines %.3f ms (%s of the first)\n' \
        "$(awk -v t="$first" 'BEGIN { print t / 1000 }')" "$(awk -v t="$later" 'BEGIN { print t / 1000 }')" \
        "$(ratio "$later" "$first")"
}

measure_process

echo
echo "== gravity timer period over ${tick_seconds} s (tick_period_bench)"
if [ -x "$build/bench/tick_period_bench" ]; then
    QT_QPA_PLATFORM=offscreen "$build/bench/tick_period_bench" "$tick_seconds"
else
    echo "SKIP: no $build/bench/tick_period_bench"
fi
