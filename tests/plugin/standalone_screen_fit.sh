#!/usr/bin/env bash
# The standalone window on a 1920 x 1080 screen at the interface sizes 115 % and 125 %, whose windows
# are taller than the screen: the window opens inside the screen, the page scales into it, and the
# stored size is still in the settings after the program quit. Keeps a capture of the 125 % window.
# Usage: standalone_screen_fit.sh PROGRAM WINDOW_PROBE CAPTURE SETTINGS_MAKER OUT.png
set -u
program="$1"; probe="$2"; capture="$3"; maker="$4"; out="$5"
mkdir -p "$(dirname "$out")"
work=$(mktemp -d /tmp/tindrel-fit-XXXXXX)
trap 'rm -rf "$work"' EXIT

cat > "$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -u
program="$1"; probe="$2"; capture="$3"; maker="$4"; out="$5"; work="$6"
failures=0
for scale in 115 125; do
    home="$work/$scale"
    mkdir -p "$home/.config"
    settings="$home/.config/Tindrel.settings"
    "$maker" write "$settings" "$scale" || { echo "FAIL $scale: no settings file made"; exit 1; }
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$program" > "$home/out.log" 2>&1 &
    pid=$!
    if ! shown=$("$probe" Tindrel 20000); then
        echo "FAIL $scale: no window"; kill -9 "$pid"; failures=$((failures + 1)); continue
    fi
    read -r _ width height x y _ <<< "$shown"
    if [ "$scale" = 125 ]; then
        sleep 2 # the first paint
        "$capture" "$out" > /dev/null
    fi
    kill -INT "$pid"; wait "$pid"
    kept=$("$maker" scale "$settings")
    echo "$scale %: window ${width} x ${height} at ${x}, ${y}; stored size after quitting: $kept %"
    if [ $((x + width)) -gt 1920 ] || [ $((y + height)) -gt 1080 ] || [ "$x" -lt 0 ] || [ "$y" -lt 0 ]; then
        echo "FAIL $scale: the window is not inside the 1920 x 1080 screen"; failures=$((failures + 1))
    fi
    if [ "$kept" != "$scale" ]; then
        echo "FAIL $scale: the stored interface size became $kept"; failures=$((failures + 1))
    fi
done
exit $failures
INNER

xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/inner.sh" "$program" "$probe" "$capture" "$maker" "$out" "$work"
failures=$?
[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "the standalone window fits the screen at 115 % and 125 %; capture in $out"
