#include "updates/UpdateStateFile.h"

#include "engine/state/RegularFileReader.h"

#include "updates/BoundedJson.h"
#include "updates/UpdateJson.h"
#include "updates/Utf8Text.h"

namespace vorn::updates
{

namespace
{
    juce::int64 readTime (const juce::var& value)
    {
        return (value.isInt() || value.isInt64()) ? static_cast<juce::int64> (value) : 0;
    }

    juce::String formatState (const StoredUpdateState& state)
    {
        auto object = std::make_unique<juce::DynamicObject>();
        object->setProperty ("lastAttempt", state.lastAttempt);
        object->setProperty ("lastSuccess", state.lastSuccess);
        object->setProperty ("manifest", state.manifest);

        // JUCE writes the multi-line form with CR LF line ends.
        return juce::JSON::toString (juce::var (object.release()), false, 15);
    }
} // namespace

StoredUpdateState readUpdateStateFile (const juce::File& file)
{
    // Regular files only, capped and never blocking: a FIFO here would hold the worker (and the
    // join when the manager goes) for ever.
    juce::MemoryBlock data;

    if (readRegularFile (file, static_cast<size_t> (maxStateFileBytes), data) != FileReadResult::read)
        return {};

    const auto text = decodeUtf8Text (data.getData(), data.getSize());

    if (! text.has_value() || ! isBoundedJson (*text, static_cast<std::uint64_t> (maxStateFileBytes)))
        return {};

    const auto json = parseUpdateJson (*text);
    const auto* object = json.getDynamicObject();

    if (object == nullptr)
        return {};

    StoredUpdateState state;
    state.lastAttempt = readTime (object->getProperty ("lastAttempt"));
    state.lastSuccess = readTime (object->getProperty ("lastSuccess"));

    if (const auto& manifest = object->getProperty ("manifest"); manifest.isString())
        state.manifest = manifest.toString();

    return state;
}

bool writeUpdateStateFile (const juce::File& file, const StoredUpdateState& state)
{
    auto text = formatState (state);

    // A manifest of 32768 bytes can grow past the read limit once escaped; without it the file
    // still records the attempt, which keeps the once-a-day limit working for every process.
    if (static_cast<juce::int64> (text.getNumBytesAsUTF8()) > maxStateFileBytes)
        text = formatState ({ state.lastAttempt, state.lastSuccess, {} });

    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;

    const juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    const auto* bytes = text.toRawUTF8();
    const auto numBytes = text.getNumBytesAsUTF8();

    {
        juce::FileOutputStream output (temporary.getFile());

        if (! output.openedOk() || ! output.write (bytes, numBytes))
            return false;

        output.flush();

        if (output.getStatus().failed())
            return false;
    }

    juce::MemoryBlock written;

    if (! temporary.getFile().loadFileAsData (written) || written != juce::MemoryBlock (bytes, numBytes))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

} // namespace vorn::updates
