#pragma once

#include "updates/UpdateConfiguration.h"
#include "updates/UpdateStatus.h"

namespace vorn::updates
{

/** Validates a release manifest strictly and compares the one release that targets this build's
    channel, audience and platform with the installed version. Any defect gives the state failed
    with a fixed message. The result's checking flag is false and its last success time 0. */
UpdateStatus evaluateManifest (const juce::String& manifestText, const Configuration& configuration);

} // namespace vorn::updates
