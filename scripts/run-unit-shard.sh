#!/usr/bin/env bash
# Runs one shard of the unit tests (a CTest test per shard, so that CTest keeps its jobs busy with the
# shards and the other test programs side by side):  run-unit-shard.sh PROGRAM SHARDS INDEX
# The shards are dealt by the tests' known times (scripts/test-shards.sh), and together they run every
# test once. Each shard is its own process on its own virtual display; the tests that start the program
# again as a child pass their own filter, so the shard's filter is a command-line option, not an
# environment variable that the child would inherit.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$1" shards="$2" index="$3"
source "$root/scripts/test-shards.sh"

filter=$(tindrel_shard_tests "$program" '*' "$shards" "$index" 2)
if [ -z "$filter" ]; then
    echo "Shard $index of $shards holds no test."
    exit 0
fi
if command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -n $((200 + 10 * index)) "$program" --gtest_filter="$filter"
fi
exec "$program" --gtest_filter="$filter"
