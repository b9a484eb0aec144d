#!/usr/bin/env bash
# Starts the standalone program under a virtual display with a private home, captures the screen
# from the X server into a PNG (kept as $3) and checks that the page is drawn: the library column
# (field colour) and the section boxes (panel colour) of the default theme cover large areas.
set -u
program="$1"; capture="$2"; out="$3"
mkdir -p "$(dirname "$out")"
home=$(mktemp -d /tmp/tindrel-window-XXXXXX)
trap 'rm -rf "$home"' EXIT

cat > "$home/inner.sh" <<'INNER'
#!/usr/bin/env bash
program="$1"; capture="$2"; out="$3"; log="$4"
"$program" > "$log" 2>&1 &
pid=$!
sleep 8
"$capture" "$out" 11171E 171E27
status=$?
kill -INT "$pid"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { echo "did not exit"; kill -9 "$pid"; exit 1; }
wait "$pid"
exit $status
INNER

counts=$(HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run -a -s "-screen 0 1600x1200x24" \
    bash "$home/inner.sh" "$program" "$capture" "$out" "$home/out.log")
status=$?
echo "$counts"
[ $status -eq 0 ] || { echo "capture or exit failed ($status)"; cat "$home/out.log"; exit 1; }
field=$(echo "$counts" | awk '$1=="11171E"{print $2}')
panel=$(echo "$counts" | awk '$1=="171E27"{print $2}')
if [ "${field:-0}" -lt 100000 ] || [ "${panel:-0}" -lt 100000 ]; then
    echo "the page is not on the screen (field $field, panel $panel pixels)"; exit 1
fi
echo "standalone window shows the page; screenshot in $out"
