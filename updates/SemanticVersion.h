#pragma once

#include <JuceHeader.h>

#include <optional>

namespace vorn::updates
{

/** A parsed semantic version. The three numbers stay digit strings (never converted, so any length
    compares correctly); build metadata has been checked and dropped. */
struct SemanticVersion
{
    juce::StringArray core;         // major, minor, patch
    juce::StringArray preRelease;   // dot-separated pre-release identifiers, empty when there are none
};

/** Accepts only a complete, well-formed semantic version of at most 128 characters, without trimming. */
std::optional<SemanticVersion> parseSemanticVersion (const juce::String& text);

/** Semantic Versioning 2.0.0 precedence: -1 when a is lower than b, 0 when equal, 1 when higher. */
int compareVersions (const SemanticVersion& a, const SemanticVersion& b);

} // namespace vorn::updates
