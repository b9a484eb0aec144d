#!/usr/bin/env bash
# Builds the unit tests with ThreadSanitizer and with AddressSanitizer + UndefinedBehaviorSanitizer
# and runs the tests that exercise threads and untrusted input under them. Only the unit-test program
# is built in these folders (no plug-in wrappers, host tests or benchmarks).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${TINDREL_JOBS:-$(nproc)}"
base="${TINDREL_BUILD_DIR:-$root/build}"
source "$root/scripts/sanitizer-builds.sh"

run_tests() {
    local name="$1" build="$2" filter="$3"
    echo "== $name sanitizer: $filter"
    # Some kernels randomise mmap addresses beyond what ThreadSanitizer accepts; setarch -R turns it off.
    setarch "$(uname -m)" -R "$build/tindrel_tests" --gtest_filter="$filter"
}

# ThreadSanitizer: the tests that run threads against each other.
start=$SECONDS
tindrel_configure_thread "$base-thread"
cmake --build "$base-thread" --parallel "$jobs" --target tindrel_tests
echo "== time: thread build $((SECONDS - start)) s"
start=$SECONDS
run_tests thread "$base-thread" 'SoundDataStress*:UpdateManager*'
echo "== time: thread run $((SECONDS - start)) s"

# AddressSanitizer + UndefinedBehaviorSanitizer: every unit test. The same folder holds the fuzzers.
start=$SECONDS
tindrel_configure_address "$base-address"
cmake --build "$base-address" --parallel "$jobs" --target tindrel_tests
echo "== time: address build $((SECONDS - start)) s"
start=$SECONDS
run_tests address "$base-address" '*'
echo "== time: address run $((SECONDS - start)) s"
