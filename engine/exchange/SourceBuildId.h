#pragma once

namespace vorn
{
// The first 16 hex digits of the source commit this build was made from ("0000000000000000" when the
// build had no git checkout). Defined in a source file the build system generates, so that a new
// commit recompiles that one file instead of everything that sees the compile definitions.
const char* sourceBuildId() noexcept;

// "Mmm dd yyyy hh:mm:ss", when the build was compiled. Kept in a tiny file of its own, so that the
// time stamp never makes a large unity chunk differ from one build to the next.
const char* compiledAt() noexcept;
} // namespace vorn
