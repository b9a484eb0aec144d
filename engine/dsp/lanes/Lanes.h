#pragma once

// The lane vocabulary at every width the engine's kernels are built for. VORN_LANES_BUILT is 1 where
// they are (x86-64 with GCC or Clang); elsewhere the kernel tables hold the scalar code at every level.
#include "engine/dsp/lanes/Lanes128.h"
#include "engine/dsp/lanes/Lanes256.h"
#include "engine/dsp/lanes/Lanes512.h"

#if defined(__x86_64__) && defined(__GNUC__)
 #define VORN_LANES_BUILT 1
#else
 #define VORN_LANES_BUILT 0
#endif
