/*
 * Turns a preset id into a processor restore in stages: the id, the file's bytes, the parsed root,
 * then the processor itself. The processor is touched only once the earlier stages pass, so an
 * unreadable result leaves its state alone.
 */
#include "library/UserPresetLoading.h"

#include "engine/VornProcessor.h"
#include "engine/state/SafeXml.h"
#include "engine/state/StateFormat.h"
#include "engine/state/RegularFileReader.h"

namespace vorn::browser
{

UserPresetLoad loadUserPresetFile (VornProcessor& processor, const juce::File& folder, const juce::String& id)
{
    // The id becomes a file name: only 32 lower-case hex digits may, so no path can be smuggled in.
    if (id.length() != 32 || ! id.containsOnly ("0123456789abcdef"))
        return UserPresetLoad::unreadable;

    juce::MemoryBlock bytes;
    const auto maxBytes = (size_t) stateFormat::maxBlobBytes;

    if (readRegularFile (folder.getChildFile (id + ".vorn"), maxBytes, bytes) != FileReadResult::read
        || bytes.isEmpty())
        return UserPresetLoad::unreadable;

    const auto xml = parseUntrustedBinaryXml (bytes.getData(), bytes.getSize());

    // A preset file copied unchanged under another id stops here, because its root still carries
    // the old one.
    if (xml == nullptr || xml->getTagName() != stateFormat::rootType.toString()
        || xml->getStringAttribute ("userPresetId") != id)
        return UserPresetLoad::unreadable;

    // Taken before the restore, whose outcome shows only as a moved revision. The restore gets the
    // raw bytes; the parsed tree serves just the checks above.
    const int revision = processor.stateRevision.load();
    processor.loadPresetState (bytes.getData(), (int) bytes.getSize());
    return processor.stateRevision.load() != revision ? UserPresetLoad::loaded : UserPresetLoad::refused;
}

juce::String userPresetLoadMessage (UserPresetLoad result)
{
    switch (result)
    {
        case UserPresetLoad::unreadable: return "Could not read user preset. Current sound retained.";
        case UserPresetLoad::refused:    return "Invalid user preset. Current sound retained.";
        case UserPresetLoad::loaded:     break;
    }
    return {};
}

} // namespace vorn::browser
