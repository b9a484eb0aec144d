#!/usr/bin/env bash
# The standalone program on a JACK server of its own (the dummy driver, a private server name): at
# first start it takes the server's output; a held key of the on-screen keyboard is recorded from
# its JACK ports (pitch and level); when the server stops while the note plays the page says there
# is no audio output, and when it returns the program reopens it by itself; quitting after the
# server went away ends the program cleanly with the audio set-up in its settings file, again and
# again, through JUCE's JACK device and through ALSA's jack plug-in (whose stuck ALSA thread used to
# crash the program as it closed the device).
# Usage: standalone_jack.sh PROGRAM WINDOW_PROBE X_INPUT WINDOW_CAPTURE JACK_RECORDER SCREENSHOT_DIR
set -u
program="$1"; probe="$2"; input="$3"; capture="$4"; recorder="$5"; shots="$6"
for tool in jackd jack_lsp; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done
mkdir -p "$shots"
work=$(mktemp -d /tmp/tindrel-jack-XXXXXX)
trap 'rm -rf "$work"' EXIT

cat > "$work/inner.sh" <<'INNER'
#!/usr/bin/env bash
set -u
program="$1"; probe="$2"; input="$3"; capture="$4"; recorder="$5"; shots="$6"; work="$7"
export JACK_DEFAULT_SERVER="tindrel-test-$$-$RANDOM"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

server=""; pid=""
start_server()
{
    jackd --no-realtime -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 &
    server=$!
    for _ in $(seq 1 50); do jack_lsp > /dev/null 2>&1 && return 0; sleep 0.1; done
    echo "no JACK server"; cat "$work/jackd.log"; return 1
}
stop_server()
{
    [ -n "$server" ] || return 0
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; server=""
}
# Whatever ends the test, its server and program end with it.
trap 'stop_server; [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null' EXIT

window=""
# start_program HOME: starts the program on HOME and waits for its window ("window W H X Y MS").
start_program()
{
    HOME="$1" XDG_CONFIG_HOME="$1/.config" "$program" > "$1/out.log" 2>&1 &
    pid=$!
    window=$("$probe" Tindrel 20000) && return 0
    fail "no window after 20 s"; tail -5 "$1/out.log"
    kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
    return 1
}
# wait_port PATTERN SECONDS: a JACK port matching PATTERN shows within SECONDS.
wait_port()
{
    for _ in $(seq 1 $(($2 * 10))); do jack_lsp 2>/dev/null | grep -q "$1" && return 0; sleep 0.1; done
    return 1
}
# quit_program: SIGINT; exit_status is the program's (999 when it did not end within 5 s).
exit_status=0
quit_program()
{
    kill -INT "$pid"
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    if kill -0 "$pid" 2>/dev/null; then kill -9 "$pid"; wait "$pid" 2>/dev/null; exit_status=999; pid=""; return; fi
    wait "$pid"; exit_status=$?; pid=""
}

wx=0; wy=0
# The key G4 of the on-screen keyboard and the status line, from the window's top left.
key() { echo $((wx + 763)) $((wy + 940)); }
status_region() { echo "region:$((wx + 1190)),$((wy + 866)),190,36"; }
status_hash() { "$capture" "$1" "$(status_region)" | awk '$1=="region"{print $3}'; }

# record NAME: holds the key, records a second of the program's JACK output, checks pitch and level.
record()
{
    "$input" down $(key); sleep 0.5
    local heard; heard=$("$recorder" Tindrel 1); local status=$?
    "$input" up
    echo "$1: $heard"
    [ $status -eq 0 ] || { fail "$1: nothing recorded"; return; }
    # G5 at A4 = 440 Hz: 783.99 Hz; the default sound at about -22 dB RMS.
    echo "$heard" | awk '{ f=$4; c=$6; n=$8; r=$10; p=$12;
        exit !(n == 79 && c >= -1 && c <= 1 && r > -40 && r < -6 && p < 0) }' \
        || fail "$1: pitch or level out of range"
}

quits=0; crashes=0
# quit_after_loss NAME: the server stops, then the program is asked to quit: it must exit cleanly.
quit_after_loss()
{
    stop_server
    sleep "${2:-1}"
    quit_program
    quits=$((quits + 1))
    if [ "$exit_status" -ne 0 ]; then
        crashes=$((crashes + 1)); fail "$1: exit status $exit_status after the server went away"; tail -5 "$home/out.log"
    fi
}

# 1. First start with a server running: JACK's output is the default; a note is recorded.
start_server || exit 1
home="$work/first"; mkdir -p "$home/.config"
start_program "$home" || exit 1
read -r _ _ _ wx wy _ <<< "$window"
wait_port '^Tindrel:out_1' 10 || fail "first start: the program's JACK ports did not show"
"$input" click $(key); sleep 0.5
record "first start"
playing=$(status_hash "$work/playing.png")

# 2. The server stops while a note plays: the page says there is no audio output.
"$input" down $(key); sleep 0.3
stop_server; sleep 2.5
lost=$(status_hash "$shots/standalone-no-audio-output.png")
"$input" up
[ "$lost" != "$playing" ] || fail "lost server: the status line did not change"

# 3. The server returns: the program reopens its output by itself within a few seconds.
start_server || exit 1
if wait_port '^Tindrel:out_1' 8; then
    sleep 1
    back=$(status_hash "$shots/standalone-audio-output-back.png")
    [ "$back" != "$lost" ] || fail "server back: the status line did not change"
    record "server back"
else
    fail "server back: the program did not reopen its JACK output"
fi

# 4. Quit after the server went away: a clean exit, and the settings hold the JACK set-up.
quit_after_loss "JACK, first start" 1
settings="$home/.config/Tindrel.settings"
grep -q 'deviceType="JACK"' "$settings" && grep -q 'audioOutputDeviceName="system"' "$settings" \
    || fail "the settings file does not hold the JACK set-up"
grep -q 'name="filterState"' "$settings" || fail "the settings file does not hold the sound"

# 5. Quit after a lost server, again, through ALSA's jack plug-in.
alsa_home="$work/alsa"; mkdir -p "$alsa_home/.config"
cat > "$alsa_home/.asoundrc" <<'ASOUNDRC'
pcm.!default {
    type plug
    slave.pcm "jackout"
}
pcm.jackout {
    type jack
    playback_ports {
        0 system:playback_1
        1 system:playback_2
    }
}
ASOUNDRC
printf '<PROPERTIES><VALUE name="audioSetup"><DEVICESETUP deviceType="ALSA" audioOutputDeviceName="Default ALSA Output" audioInputDeviceName=""/></VALUE></PROPERTIES>' \
    > "$alsa_home/.config/Tindrel.settings"

# ALSA's jack plug-in crashed the program at every such quit before its devices were guarded (JUCE's
# JACK device, quit above, never did).
home="$alsa_home"
for round in 1 2 3; do
    start_server || exit 1
    start_program "$home" || { stop_server; continue; }
    wait_port '^Tindrel\.P\.' 10 || fail "ALSA round $round: the jack plug-in's ports did not show"
    sleep 0.5
    quit_after_loss "ALSA round $round" 0.$((round * 3))
done
grep -q 'deviceType="ALSA"' "$alsa_home/.config/Tindrel.settings" || fail "the ALSA set-up was not kept"
grep -q 'name="filterState"' "$alsa_home/.config/Tindrel.settings" || fail "the ALSA home's sound was not written"

echo "quits after a lost server: $quits, crashes: $crashes"
exit $failures
INNER

xvfb-run -a -s "-screen 0 1600x1200x24" bash "$work/inner.sh" "$program" "$probe" "$input" "$capture" "$recorder" "$shots" "$work"
failures=$?
if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "the standalone program played through JACK, said when its output was lost, reopened it and quit cleanly"
