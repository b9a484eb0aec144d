#!/usr/bin/env bash
# Start-up time of the standalone program on a normal home folder (a settings file holding the default
# sound, as the program leaves it), timed RUNS times from launch until the window is shown, under one
# virtual 1920 x 1080 display. The settings file is put back before every start, so that every program
# measured starts on the same file. Prints each time and the median in milliseconds.
# Usage: bench/standalone_startup.sh PROGRAM WINDOW_PROBE SETTINGS_MAKER [RUNS]
#   (the probe and the maker are build/tindrel_window_probe and build/tindrel_settings_maker)
set -u
program="$1"; probe="$2"; maker="$3"; runs="${4:-9}"
home=$(mktemp -d /tmp/tindrel-startup-XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config"
"$maker" write "$home/normal.settings" 100 || exit 1

cat > "$home/inner.sh" <<'INNER'
#!/usr/bin/env bash
program="$1"; probe="$2"; runs="$3"
for _ in $(seq 1 "$runs"); do
    cp "$HOME/normal.settings" "$HOME/.config/Tindrel.settings"
    "$probe" Tindrel 20000 > "$HOME/probe.txt" &
    probePid=$!
    "$program" > /dev/null 2>&1 &
    pid=$!
    wait "$probePid"
    sleep 0.5
    kill -INT "$pid"; wait "$pid"
    awk '{print $6}' "$HOME/probe.txt"
done
INNER

times=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run -a -s "-screen 0 1920x1080x24" \
    bash "$home/inner.sh" "$program" "$probe" "$runs")
echo "window shown after (ms):" $times
echo "$times" | sort -n | awk '{a[NR]=$1} END {print "median:", a[int((NR+1)/2)], "ms"}'
