# Sourced by scripts/sanitizers.sh and fuzz/run-fuzzers.sh: how the sanitizer build folders are
# configured, kept in one place so that both scripts configure a shared folder the same way.
#
# Sanitizer builds use -O1 and line tables only: a report's stack needs file and line, nothing reads
# variables or types.

tindrel_launcher=()
if command -v ccache >/dev/null 2>&1; then
    tindrel_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Lets ccache cache the files compiled with a precompiled header (the unit tests).
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
fi

# Ninja for a new build folder; a folder configured before keeps its generator.
tindrel_generator() {
    if [ ! -f "$1/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null 2>&1; then
        echo "-GNinja"
    fi
}

# ThreadSanitizer build of the unit tests (gcc).
tindrel_configure_thread() {
    local build="$1"
    local generator
    generator=$(tindrel_generator "$build")
    cmake -S "$root" -B "$build" ${generator} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINDREL_SANITIZER=thread \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
        "${tindrel_launcher[@]}"
}

# AddressSanitizer + UndefinedBehaviorSanitizer build (clang) of both the unit tests and the fuzz
# targets: one instrumented shared code serves the unit-test run and the fuzzers.
tindrel_configure_address() {
    local build="$1"
    local generator
    generator=$(tindrel_generator "$build")
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" ${generator} -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTINDREL_SANITIZER=address -DTINDREL_FUZZ=ON \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
        "${tindrel_launcher[@]}"
}
