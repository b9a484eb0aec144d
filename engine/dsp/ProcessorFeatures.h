#pragma once

namespace vorn
{

// What the processor offers beyond SSE2, for the paths that dispatch at run time. Asked once while the
// program loads (before main), so the audio thread neither asks nor waits. A file that keeps its own
// name for one of these binds a reference to it, which needs no ordering of start-up.
#if defined(__x86_64__) || defined(__i386__)
inline const bool processorHasAvx2 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
inline const bool processorHasAvx2AndFma = processorHasAvx2 && __builtin_cpu_supports ("fma") != 0;
// The 512-bit paths need the foundation, double-word and quad-word, byte and word, and 128/256-bit
// forms of the instructions (the check also asks whether the system saves the 512-bit registers).
inline const bool processorHasAvx512 = processorHasAvx2AndFma && __builtin_cpu_supports ("avx512f") != 0
                                       && __builtin_cpu_supports ("avx512dq") != 0
                                       && __builtin_cpu_supports ("avx512bw") != 0
                                       && __builtin_cpu_supports ("avx512vl") != 0;
#else
inline const bool processorHasAvx2 = false;
inline const bool processorHasAvx2AndFma = false;
inline const bool processorHasAvx512 = false;
#endif

// Whether the engine takes its 512-bit paths. They give the same bits as the 256-bit fused paths; a
// test turns them off (while nothing renders) to check exactly that.
inline bool avx512PathsTaken = processorHasAvx512;

} // namespace vorn
