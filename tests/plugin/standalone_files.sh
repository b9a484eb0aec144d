#!/usr/bin/env bash
# Starts the standalone program on prepared home folders under one virtual display and checks that
# its window opens whatever its settings file is, that it quits cleanly on SIGINT and SIGTERM, and
# that a settings file it could not read is still there, untouched, after it quit; SIGINT also ends it
# when its message thread is stuck.
# Usage: standalone_files.sh PROGRAM WINDOW_PROBE
set -u
program="$1"; probe="$2"
work=$(mktemp -d /tmp/tindrel-files-XXXXXX)
trap 'rm -rf "$work"' EXIT

cat > "$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -u
program="$1"; probe="$2"; work="$3"
failures=0

# run_case NAME SIGNAL PREPARE CHECK: a fresh home, PREPARE HOME, start, wait for the window, send
# SIGNAL, expect a clean exit, then CHECK HOME.
run_case()
{
    local name="$1" signal="$2" prepare="$3" check="$4"
    local home="$work/$name"
    mkdir -p "$home/.config"
    "$prepare" "$home"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$program" > "$home/out.log" 2>&1 &
    local pid=$!
    local shown
    shown=$("$probe" Tindrel 20000)
    if [ $? -ne 0 ]; then
        echo "FAIL $name: no window after 20 s"
        kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
        failures=$((failures + 1)); return
    fi
    kill "-$signal" "$pid"
    local start=$(date +%s%N) waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do sleep 0.05; waited=$((waited + 1)); done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL $name: still running 5 s after SIG$signal"
        kill -9 "$pid"; wait "$pid" 2>/dev/null
        failures=$((failures + 1)); return
    fi
    wait "$pid"; local status=$?
    local quitMs=$(( ($(date +%s%N) - start) / 1000000 ))
    if [ $status -ne 0 ]; then
        echo "FAIL $name: exit status $status after SIG$signal"; cat "$home/out.log"
        failures=$((failures + 1)); return
    fi
    if ! "$check" "$home"; then
        failures=$((failures + 1)); return
    fi
    echo "ok   $name ($shown; quit in about $quitMs ms)"
}

# run_stuck_case NAME PREPARE: the program is left to start for two seconds, whether or not its window
# opened (its message thread may be stuck), then SIGINT must end it: cleanly, or at once with 130.
run_stuck_case()
{
    local name="$1" prepare="$2"
    local home="$work/$name"
    mkdir -p "$home/.config"
    "$prepare" "$home"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$program" > "$home/out.log" 2>&1 &
    local pid=$!
    sleep 2
    kill -INT "$pid"
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do sleep 0.05; waited=$((waited + 1)); done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL $name: still running 5 s after SIGINT"
        kill -9 "$pid"; wait "$pid" 2>/dev/null
        failures=$((failures + 1)); return
    fi
    wait "$pid"; local status=$?
    if [ $status -ne 0 ] && [ $status -ne 130 ]; then
        echo "FAIL $name: exit status $status after SIGINT"; failures=$((failures + 1)); return
    fi
    echo "ok   $name (exit status $status)"
}

settings() { echo "$1/.config/Tindrel.settings"; }

prepare_nothing() { :; }
prepare_fifo() { mkfifo "$(settings "$1")"; }
prepare_zero_link() { ln -s /dev/zero "$(settings "$1")"; }
prepare_sparse() { truncate -s 2G "$(settings "$1")"; }
# A sound whose size JUCE's decoder would trust: "-1." asks it for all memory.
prepare_hostile_sound()
{
    printf '<PROPERTIES><VALUE name="filterState" val="-1.AAAA"/></PROPERTIES>' > "$(settings "$1")"
}
check_nothing() { :; }
# A FIFO where the editor's theme file is: opening the editor may wait on it.
prepare_theme_fifo() { mkdir -p "$1/.config/Vorn Zidirozorez/Tindrel"; mkfifo "$1/.config/Vorn Zidirozorez/Tindrel/ui-theme.txt"; }

check_written()
{
    local file; file=$(settings "$1")
    [ -f "$file" ] && [ ! -L "$file" ] && grep -q 'name="filterState"' "$file" && return 0
    echo "FAIL $(basename "$1"): no settings file with the sound was written"; return 1
}
check_fifo_kept()
{
    [ -p "$(settings "$1")" ] && return 0
    echo "FAIL $(basename "$1"): the FIFO was replaced"; return 1
}
check_link_kept()
{
    [ "$(readlink "$(settings "$1")")" = /dev/zero ] && return 0
    echo "FAIL $(basename "$1"): the link to /dev/zero was replaced"; return 1
}
check_sparse_kept()
{
    [ "$(stat -c %s "$(settings "$1")")" = 2147483648 ] && return 0
    echo "FAIL $(basename "$1"): the 2 GiB file was replaced"; return 1
}

run_case fresh-home-sigterm TERM prepare_nothing check_written
run_case fresh-home-sigint INT prepare_nothing check_written
run_case settings-fifo INT prepare_fifo check_fifo_kept
run_case settings-dev-zero-link INT prepare_zero_link check_link_kept
run_case settings-sparse-2gib TERM prepare_sparse check_sparse_kept
run_case settings-hostile-sound INT prepare_hostile_sound check_nothing
run_stuck_case theme-fifo-sigint prepare_theme_fifo
exit $failures
INNER

xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/inner.sh" "$program" "$probe" "$work"
failures=$?
if [ $failures -ne 0 ]; then echo "$failures case(s) failed"; exit 1; fi
echo "the standalone program opened and quit cleanly on every settings file"
