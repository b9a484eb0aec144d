#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, seeds
# them with real blobs written by the build itself, and runs each for a bounded time. Any crash,
# sanitizer report or broken property fails the script (exit code != 0); the input that caused it is
# kept in the artifacts folder. The build folder is the AddressSanitizer folder of scripts/sanitizers.sh
# (configured the same way), so after that script only the fuzz programs are compiled here.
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

# A temporary home folder, so that nothing touches the real user folders.
fuzz_home="$(mktemp -d)"
trap 'rm -rf "$fuzz_home"' EXIT
export HOME="$fuzz_home" XDG_CONFIG_HOME="$fuzz_home/.config" XDG_DATA_HOME="$fuzz_home/.local/share"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
# The shared code's undefined-behaviour checks are recoverable (the unit tests link it too):
# halt_on_error makes the first report end the fuzzer.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}:halt_on_error=1"

run_fuzzer() {
    local name="$1" dict="$2"
    local seeds="$build/fuzz-seeds/$name" corpus="$build/fuzz-corpus/$name" artifacts="$build/fuzz-artifacts/$name"
    rm -rf "$seeds"
    mkdir -p "$corpus" "$artifacts"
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

start=$SECONDS
run_fuzzer state_fuzzer state.dict
run_fuzzer contour_xml_fuzzer contour.dict
run_fuzzer modulation_preset_fuzzer modulation.dict
echo "== time: fuzz run $((SECONDS - start)) s"
echo "Fuzzing found no fault."
