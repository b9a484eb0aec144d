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
#else
inline const bool processorHasAvx2 = false;
inline const bool processorHasAvx2AndFma = false;
#endif

} // namespace vorn
