/*
 * Returns the date and time this source was last compiled.
 */
#include "engine/exchange/SourceBuildId.h"

const char* vorn::compiledAt() noexcept
{
    return __DATE__ " " __TIME__;
}
