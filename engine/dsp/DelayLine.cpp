/*
 * Sizes the line so that read reaches n + 1 samples back.
 */
#include "engine/dsp/DelayLine.h"

namespace vorn
{

void DelayLine::prepare (std::size_t n)
{
    buffer.assign (n + 4, 0.0f);
    writePos = 0;
    filled = 0;
}

} // namespace vorn
