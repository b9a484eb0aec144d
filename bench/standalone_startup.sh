#!/usr/bin/env bash
# Start-up time of the standalone program on a normal home folder: one first run writes its settings
# (audio set-up and sound), then RUNS starts are timed from launch until the window is shown, under
# one virtual 1920 x 1080 display. Prints each time and the median in milliseconds.
# Usage: bench/standalone_startup.sh PROGRAM WINDOW_PROBE [RUNS]
set -u
program="$1"; probe="$2"; runs="${3:-9}"
home=$(mktemp -d /tmp/tindrel-startup-XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config"

cat > "$home/inner.sh" <<'INNER'
#!/usr/bin/env bash
program="$1"; probe="$2"; runs="$3"
start_once()
{
    "$probe" Tindrel 20000 > "$HOME/probe.txt" &
    local probePid=$!
    "$program" > /dev/null 2>&1 &
    local pid=$!
    wait "$probePid"
    sleep 0.5
    kill -INT "$pid"; wait "$pid"
    awk '{print $6}' "$HOME/probe.txt"
}
start_once > /dev/null # the first run on the fresh folder writes the settings
for _ in $(seq 1 "$runs"); do start_once; done
INNER

times=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run -a -s "-screen 0 1920x1080x24" \
    bash "$home/inner.sh" "$program" "$probe" "$runs")
echo "window shown after (ms):" $times
echo "$times" | sort -n | awk '{a[NR]=$1} END {print "median:", a[int((NR+1)/2)], "ms"}'
