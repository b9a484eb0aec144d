#!/usr/bin/env bash
# One command: install what is missing, build Release, run the whole test suite with CTest, then
# the sanitizer runs (ThreadSanitizer and AddressSanitizer builds of the unit tests) and the fuzzers.
# Each phase prints its time ("== time: ..."), the measure of the CI budget in the README.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TINDREL_BUILD_DIR:-$root/build}"
jobs="${TINDREL_JOBS:-$(nproc)}"

start=$SECONDS
"$root/scripts/install-deps.sh"
echo "== time: install $((SECONDS - start)) s"
start=$SECONDS
"$root/scripts/build.sh"
echo "== time: release configure+build $((SECONDS - start)) s"
start=$SECONDS
(cd "$build" && ctest --output-on-failure --parallel "$jobs")
echo "== time: ctest $((SECONDS - start)) s"

if [ "${TINDREL_SKIP_SANITIZERS:-0}" != "1" ]; then
    "$root/scripts/sanitizers.sh"
    # Coverage-guided fuzzing of the untrusted-input readers, bounded in time.
    "$root/fuzz/run-fuzzers.sh"
fi
echo "== time: total $SECONDS s"
