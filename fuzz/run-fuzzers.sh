#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, seeds
# them with real blobs written by the build itself, and runs each for a bounded time. Any crash,
# sanitizer report or broken property fails the script (exit code != 0); the input that caused it is
# kept in the artifacts folder. The build folder is the AddressSanitizer folder of scripts/sanitizers.sh
# (configured the same way), which builds the fuzz programs too; alone, this script builds them.
#
#   TINDREL_FUZZ_BUILD_DIR  build folder (default: build-address beside build/)
#   TINDREL_FUZZ_SECONDS    seconds per target (default 30)
#   TINDREL_JOBS            build parallelism (default: nproc)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TINDREL_FUZZ_BUILD_DIR:-${TINDREL_BUILD_DIR:-$root/build}-address}"
seconds="${TINDREL_FUZZ_SECONDS:-30}"
jobs="${TINDREL_JOBS:-$(nproc)}"
source "$root/scripts/sanitizer-builds.sh"

start=$SECONDS
tindrel_configure_address "$build"
cmake --build "$build" --parallel "$jobs" --target tindrel_state_fuzzer tindrel_contour_xml_fuzzer tindrel_modulation_preset_fuzzer
echo "== time: fuzz build $((SECONDS - start)) s"

# A temporary home folder per fuzzer, so that nothing touches the real user folders and fuzzers running
# side by side share nothing.
fuzz_home="$(mktemp -d)"
trap 'rm -rf "$fuzz_home"' EXIT

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
# The shared code's undefined-behaviour checks are recoverable (the unit tests link it too):
# halt_on_error makes the first report end the fuzzer.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}:halt_on_error=1"

run_fuzzer() {
    local name="$1" dict="$2"
    local seeds="$build/fuzz-seeds/$name" corpus="$build/fuzz-corpus/$name" artifacts="$build/fuzz-artifacts/$name"
    local home="$fuzz_home/$name"
    export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    rm -rf "$seeds"
    mkdir -p "$corpus" "$artifacts" "$home"
    TINDREL_FUZZ_WRITE_SEEDS="$seeds" "$build/tindrel_$name"
    echo "== fuzzing $name for ${seconds} s"
    "$build/tindrel_$name" "$corpus" "$seeds" \
        -dict="$root/fuzz/$dict" \
        -max_total_time="$seconds" \
        -timeout=30 \
        -rss_limit_mb=4096 \
        -max_len=2200000 \
        -artifact_prefix="$artifacts/" \
        -print_final_stats=1
}

# The fuzzers run side by side, at most one per job: each is one single-threaded process, so each
# still has a core to itself for its whole time. Each one's output is printed when it ends.
fuzzers=("state_fuzzer state.dict" "contour_xml_fuzzer contour.dict" "modulation_preset_fuzzer modulation.dict")
start=$SECONDS
status=0
declare -A running=()
finish_one() {
    local pid
    wait -n -p pid "${!running[@]}" && local result=0 || local result=$?
    local name="${running[$pid]}"
    unset "running[$pid]"
    cat "$build/fuzz-$name.log"
    if [ "$result" -ne 0 ]; then
        echo "== $name failed (exit code $result)"
        status=1
    fi
}
for entry in "${fuzzers[@]}"; do
    read -r name dict <<<"$entry"
    while [ "${#running[@]}" -ge "$jobs" ]; do finish_one; done
    (run_fuzzer "$name" "$dict") > "$build/fuzz-$name.log" 2>&1 &
    running[$!]="$name"
done
while [ "${#running[@]}" -gt 0 ]; do finish_one; done
echo "== time: fuzz run $((SECONDS - start)) s"
[ "$status" -eq 0 ] || exit 1
echo "Fuzzing found no fault."
