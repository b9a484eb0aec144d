#!/usr/bin/env bash
# Configures and builds Release into build/ (reused by later runs).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TINDREL_BUILD_DIR:-$root/build}"
jobs="${TINDREL_JOBS:-$(nproc)}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@"
cmake --build "$build" --parallel "$jobs"
