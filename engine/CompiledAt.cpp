/*
 * Returns the date and time this source file was compiled.
 */
#include "engine/SourceBuildId.h"

const char* vorn::compiledAt() noexcept
{
    return __DATE__ " " __TIME__;
}
