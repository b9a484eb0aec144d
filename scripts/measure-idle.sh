#!/usr/bin/env bash
# Measures the idle standalone program: starts it on a virtual display with a private home, lets it
# settle, then prints each busy thread's processor time and wake-ups per second over a window, and the
# total as a share of one core.
# Usage: scripts/measure-idle.sh [seconds] (default 10; the program is build/.../Standalone/Tindrel)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${TINDREL_STANDALONE:-$root/build/Tindrel_artefacts/Release/Standalone/Tindrel}"
seconds="${1:-10}"
home="$(mktemp -d /tmp/tindrel-idle-XXXXXX)"
trap 'rm -rf "$home"' EXIT

HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run -a "$program" >/dev/null 2>&1 &
wrapper=$!
sleep 8
pid="$(pgrep -P "$wrapper" -x Tindrel | head -1 || true)"
if [ -z "$pid" ]; then
    echo "the program did not start" >&2
    kill "$wrapper" 2>/dev/null || true
    exit 1
fi

snapshot()
{
    for task in /proc/"$pid"/task/*; do
        echo "$(basename "$task") $(tr ' ' _ < "$task/comm") $(cut -d' ' -f1 "$task/schedstat") \
$(awk '/^voluntary_ctxt_switches/ {print $2}' "$task/status")"
    done | sort
}
snapshot > "$home/before"
sleep "$seconds"
snapshot > "$home/after"
join "$home/before" "$home/after" | awk -v s="$seconds" '
    { ms = ($6 - $3) / 1e6 / s; wakeups = ($7 - $4) / s; total += ms
      if (ms > 0.01) printf "%-16s %7.2f ms/s %7.1f wake-ups/s\n", $2, ms, wakeups }
    END { printf "total %.2f ms/s = %.2f %% of one core\n", total, total / 10 }'

kill "$pid"
wait "$wrapper" 2>/dev/null || true
