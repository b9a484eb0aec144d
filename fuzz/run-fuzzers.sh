#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in a build
# folder of their own, seeds them with real blobs written by the build itself, and runs each for a
# bounded time. Any crash, sanitizer report or broken property fails the script (exit code != 0);
# the input that caused it is kept in the artifacts folder.
#
#   TINDREL_FUZZ_BUILD_DIR  build folder (default: build-fuzz beside build/)
#   TINDREL_FUZZ_SECONDS    seconds per target (default 30)
#   TINDREL_JOBS            build parallelism (default: nproc)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TINDREL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${TINDREL_FUZZ_SECONDS:-30}"
jobs="${TINDREL_JOBS:-$(nproc)}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DTINDREL_BUILD_TESTS=OFF -DTINDREL_FUZZ=ON \
    "${launcher[@]}"
cmake --build "$build" --parallel "$jobs" --target tindrel_state_fuzzer tindrel_contour_xml_fuzzer

# A temporary home folder, so that nothing touches the real user folders.
fuzz_home="$(mktemp -d)"
trap 'rm -rf "$fuzz_home"' EXIT
export HOME="$fuzz_home" XDG_CONFIG_HOME="$fuzz_home/.config" XDG_DATA_HOME="$fuzz_home/.local/share"

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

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

run_fuzzer state_fuzzer state.dict
run_fuzzer contour_xml_fuzzer contour.dict
echo "Fuzzing found no fault."
