#!/usr/bin/env bash
# One command: install what is missing, build Release, run the whole test suite with CTest, then
# the sanitizer runs (ThreadSanitizer and AddressSanitizer builds of the unit tests) and the fuzzers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TINDREL_BUILD_DIR:-$root/build}"
jobs="${TINDREL_JOBS:-$(nproc)}"

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
(cd "$build" && ctest --output-on-failure --parallel "$jobs")

if [ "${TINDREL_SKIP_SANITIZERS:-0}" != "1" ]; then
    "$root/scripts/sanitizers.sh"
    # Coverage-guided fuzzing of the untrusted-input readers, bounded in time.
    "$root/fuzz/run-fuzzers.sh"
fi
