#!/usr/bin/env bash
# Builds the unit tests with ThreadSanitizer and with AddressSanitizer + UndefinedBehaviorSanitizer
# and runs the tests that exercise threads and untrusted input under them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${TINDREL_JOBS:-$(nproc)}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

run_sanitizer() {
    local name="$1" filter="$2"
    local build="${TINDREL_BUILD_DIR:-$root/build}-$name"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINDREL_SANITIZER="$name" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" "${launcher[@]}"
    cmake --build "$build" --parallel "$jobs" --target tindrel_tests
    echo "== $name sanitizer: $filter"
    # Some kernels randomise mmap addresses beyond what ThreadSanitizer accepts; setarch -R turns it off.
    # The GUI tests among them need a (virtual) display.
    xvfb-run -a setarch "$(uname -m)" -R "$build/tindrel_tests" --gtest_filter="$filter"
}

# ThreadSanitizer: the tests that run threads against each other. AddressSanitizer: every unit test.
run_sanitizer thread 'SoundDataStress*:UpdateManager*'
run_sanitizer address '*'
