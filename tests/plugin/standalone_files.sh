#!/usr/bin/env bash
# Starts the standalone program on prepared home folders under one virtual display and checks that
# its window opens whatever its settings file is, that it quits cleanly on SIGINT and SIGTERM, and
# that a settings file it could not read is still there, untouched, after it quit.
# The Options menu's "Load a saved state..." and "Save current state..." are driven as a user would
# (pointer and keys through XTest) on a state file that is a FIFO or a link to /dev/zero.
# Usage: standalone_files.sh PROGRAM WINDOW_PROBE X_INPUT
set -u
program="$1"; probe="$2"; input="$3"
work=$(mktemp -d /tmp/tindrel-files-XXXXXX)
trap 'rm -rf "$work"' EXIT

cat > "$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -u
program="$1"; probe="$2"; input="$3"; work="$4"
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

# run_menu_case NAME ITEM STATE_FILE CHECK: the settings point the state chooser at STATE_FILE; the
# Options menu's ITEM (load or save) is chosen and the chooser's button clicked (ITEM dialog-open: the
# load dialog is left open); CHECK HOME
# STATE_FILE must then hold, and SIGINT must end the program cleanly (its message thread answers).
run_menu_case()
{
    local name="$1" item="$2" state="$3" check="$4"
    local home="$work/$name"
    mkdir -p "$home/.config"
    printf '<PROPERTIES><VALUE name="lastStateFile" val="%s"/></PROPERTIES>' "$home/$state" > "$(settings "$home")"
    case "$state" in
        state-fifo) mkfifo "$home/$state" ;;
        state-zero-link) ln -s /dev/zero "$home/$state" ;;
    esac
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$program" > "$home/out.log" 2>&1 &
    local pid=$!
    local shown x y
    shown=$("$probe" Tindrel 20000) || { echo "FAIL $name: no window"; kill -9 "$pid"; failures=$((failures + 1)); return; }
    read -r _ _ _ x y _ <<< "$shown"
    # The Options button, then the item in the menu's window ("menu"): "Save current state..." is 44
    # pixels below the menu's top, "Load a saved state..." 66. A click the busy program lost is tried
    # again (Escape closes a menu left open).
    local itemOffset=44 title="Save current state"
    [ "$item" != save ] && { itemOffset=66; title="Load a saved state"; }
    local dialog="" menu mx my attempt
    for attempt in 1 2 3; do
        sleep 1
        "$input" click $((x + 38)) $((y + 13))
        if menu=$("$probe" menu 3000); then
            read -r _ _ _ mx my _ <<< "$menu"
            sleep 0.5 # the menu ignores clicks in its first moments
            "$input" click $((mx + 74)) $((my + itemOffset))
            dialog=$("$probe" "$title" 5000) && break
        fi
        "$input" key Escape
    done
    if [ -z "$dialog" ]; then
        echo "FAIL $name: no \"$title\" dialog"; kill -9 "$pid"; wait "$pid" 2>/dev/null; failures=$((failures + 1)); return
    fi
    # The chooser shows the file from the settings; its "Open" or "Save" button is at (546, 474).
    local dx dy
    read -r _ _ _ dx dy _ <<< "$dialog"
    sleep 0.5
    [ "$item" = dialog-open ] || "$input" click $((dx + 546)) $((dy + 474))
    if ! "$check" "$home" "$home/$state"; then
        kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; failures=$((failures + 1)); return
    fi
    kill -INT "$pid"
    local waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do sleep 0.05; waited=$((waited + 1)); done
    kill -0 "$pid" 2>/dev/null && { echo "FAIL $name: still running after SIGINT"; kill -9 "$pid"; }
    wait "$pid"; local status=$?
    [ $status -eq 0 ] || { echo "FAIL $name: exit status $status"; failures=$((failures + 1)); return; }
    echo "ok   $name"
}

check_load_refused()
{
    "$probe" "Error whilst loading" 10000 > /dev/null && return 0
    echo "FAIL $(basename "$1"): no \"Error whilst loading\" message"; return 1
}
check_state_saved()
{
    for _ in $(seq 1 100); do [ -s "$2" ] && return 0; sleep 0.1; done
    echo "FAIL $(basename "$1"): no state file was saved"; return 1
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
run_menu_case load-state-fifo load state-fifo check_load_refused
run_menu_case load-state-dev-zero-link load state-zero-link check_load_refused
run_menu_case save-state save saved-state check_state_saved
run_menu_case sigint-with-dialog-open dialog-open saved-state check_nothing
exit $failures
INNER

xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/inner.sh" "$program" "$probe" "$input" "$work"
failures=$?
if [ $failures -ne 0 ]; then echo "$failures case(s) failed"; exit 1; fi
echo "the standalone program opened and quit cleanly on every settings file"
