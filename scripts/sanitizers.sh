#!/usr/bin/env bash
# Builds the unit tests with ThreadSanitizer and with AddressSanitizer + UndefinedBehaviorSanitizer
# and runs the tests that exercise threads and untrusted input under them. Only the unit-test program
# is built in these folders (and the fuzzers in the AddressSanitizer one; no plug-in wrappers, host tests
# or benchmarks).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${TINDREL_JOBS:-$(nproc)}"
base="${TINDREL_BUILD_DIR:-$root/build}"
source "$root/scripts/sanitizer-builds.sh"
source "$root/scripts/test-shards.sh"

run_tests() {
    local name="$1" build="$2" filter="$3"
    # The matching tests are dealt into one shard per job (at most 4) by their known times
    # (scripts/test-shards.sh), run side by side: each shard is its own process with its own temporary
    # home and virtual display (tests that start this program again as a child pass their own filter),
    # and the run fails when any shard fails.
    local shards=$(( jobs < 4 ? jobs : 4 ))
    [ "$shards" -ge 1 ] || shards=1
    local count
    count=$("$build/tindrel_tests" --gtest_filter="$filter" --gtest_list_tests 2>/dev/null | grep -c '^ ' || true)
    echo "== $name sanitizer: $filter ($count tests in $shards shards)"
    local pids=() status=0 i
    for ((i = 0; i < shards; i++)); do
        local shardFilter
        shardFilter=$(tindrel_shard_tests "$build/tindrel_tests" "$filter" "$shards" "$i" 1)
        [ -n "$shardFilter" ] || continue
        # Some kernels randomise mmap addresses beyond what ThreadSanitizer accepts; setarch -R turns
        # it off. The GUI tests among them need a (virtual) display.
        xvfb-run -a -n $((100 + 20 * i)) setarch "$(uname -m)" -R "$build/tindrel_tests" \
            --gtest_filter="$shardFilter" > "$build/shard-$i.log" 2>&1 &
        pids+=($!)
    done
    for i in "${!pids[@]}"; do
        wait "${pids[$i]}" || status=1
        echo "-- $name shard $i:"
        cat "$build/shard-$i.log"
    done
    [ "$count" -gt 0 ] || { echo "no test matches $filter"; status=1; }
    return $status
}

# ThreadSanitizer: the tests that run threads against each other (tests/CMakeLists.txt builds only
# their files in this folder; a new threaded test goes into both lists).
start=$SECONDS
tindrel_configure_thread "$base-thread"
cmake --build "$base-thread" --parallel "$jobs" --target tindrel_tests
echo "== time: thread build $((SECONDS - start)) s"
start=$SECONDS
run_tests thread "$base-thread" 'SoundDataStress*:PeakLevel*:UpdateManager*:OnScreenKeyboardThreads*'
echo "== time: thread run $((SECONDS - start)) s"

# AddressSanitizer + UndefinedBehaviorSanitizer: every unit test. The same folder holds the fuzzers,
# built here beside the unit tests (their few files fill the build's idle slots; fuzz/run-fuzzers.sh
# then finds them built).
start=$SECONDS
tindrel_configure_address "$base-address"
cmake --build "$base-address" --parallel "$jobs" --target tindrel_tests tindrel_fuzzers
echo "== time: address build $((SECONDS - start)) s"
start=$SECONDS
# Undefined behaviour stops the test program and fails the run, but for what JUCE's own sources do.
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/ubsan-suppressions.txt" \
    run_tests address "$base-address" '*'
echo "== time: address run $((SECONDS - start)) s"
