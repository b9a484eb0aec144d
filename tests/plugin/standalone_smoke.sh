#!/usr/bin/env bash
# Starts the standalone program under a virtual display with a private home and no audio device,
# checks that it stays up for five seconds, then asks it to quit (SIGINT) and expects a clean exit.
set -u
program="$1"
home=$(mktemp -d /tmp/tindrel-standalone-XXXXXX)
trap 'rm -rf "$home"' EXIT

HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run -a -s "-screen 0 1600x1200x24" \
    "$program" > "$home/out.log" 2>&1 &
runner=$!

sleep 5
pid=$(pgrep -n -f "^$program" || true)
if [ -z "$pid" ] || ! kill -0 "$pid" 2>/dev/null; then
    echo "standalone program is not running after 5 s"; cat "$home/out.log"; exit 1
fi

kill -INT "$pid"
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "standalone program did not exit within 10 s"; kill -9 "$pid"; exit 1
fi
wait "$runner"; status=$?
cat "$home/out.log"
if [ "$status" -ne 0 ]; then echo "exit status $status"; exit 1; fi
echo "standalone program started and exited cleanly"
