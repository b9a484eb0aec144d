#include "plugin/StandaloneSettings.h"

#include "engine/state/MemoryBlockBase64.h"
#include "engine/state/RegularFileReader.h"
#include "engine/state/SafeXml.h"
#include "engine/state/StateFormat.h"
#include "userfiles/SafeFileWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace
{
// The names of JUCE's properties XML.
constexpr const char* settingsRootTag = "PROPERTIES";
constexpr const char* settingsValueTag = "VALUE";
constexpr const char* settingsNameAttribute = "name";
constexpr const char* settingsValueAttribute = "val";

constexpr int settingsSaveDelayMs = 3000;

// The key of the sound (the processor's state, in JUCE's base64 form).
constexpr const char* soundKey = "filterState";

// The keys JUCE's standalone window and this program use.
constexpr std::array<const char*, 6> programKeys { "audioSetup", "shouldMuteInput", soundKey, "lastStateFile",
                                                  "windowX", "windowY" };

bool isProgramKey (const juce::String& key)
{
    return std::any_of (programKeys.begin(), programKeys.end(), [&key] (const char* k) { return key == k; });
}

bool looksLikeXml (const juce::String& value)
{
    return value.trimStart().startsWithChar ('<');
}
} // namespace

StandaloneSettings::StandaloneSettings (const juce::File& f)
    : file (f)
{
    read();
}

StandaloneSettings::~StandaloneSettings()
{
    stopTimer();
    saveIfNeeded();
}

juce::File StandaloneSettings::getDefaultFile()
{
    return juce::File ("~/.config").getChildFile ("Tindrel.settings");
}

void StandaloneSettings::read()
{
    juce::MemoryBlock data;
    const auto result = readRegularFile (file, maxFileBytes, data);

    // Not there yet (a first start): the defaults, nothing to tell.
    if (result == FileReadResult::cannotOpen && ! file.exists() && ! file.isSymbolicLink())
        return;

    std::unique_ptr<juce::XmlElement> xml;
    if (result == FileReadResult::read)
        xml = vorn::parseUntrustedXml (data.getData(), data.getSize());

    if (xml == nullptr || ! xml->hasTagName (settingsRootTag))
    {
        readProblem = "Could not read the settings file; default settings are used and the file is kept as it is.";
        return;
    }

    // Gathered in a map and handed over at once: setting each pair would search all earlier keys, and a
    // long file would take quadratic time. A key that comes twice keeps its last value. Of the keys the
    // program does not use, only the first few are kept: a file padded with thousands of them costs the
    // start and the quit nothing beyond its parsing.
    std::map<juce::String, juce::String> pairs;
    size_t otherKeys = 0;
    for (auto* e : xml->getChildWithTagNameIterator (settingsValueTag))
    {
        const auto name = e->getStringAttribute (settingsNameAttribute);
        if (name.isEmpty())
            continue;
        if (! isProgramKey (name) && pairs.count (name) == 0 && otherKeys++ >= maxOtherKeys)
            continue;
        // A value that is XML itself (the audio set-up) is stored as a child element.
        if (auto* child = e->getFirstChildElement())
            pairs[name] = child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        else if (const auto value = e->getStringAttribute (settingsValueAttribute);
                 ! looksLikeXml (value) || vorn::parseUntrustedXml (value) != nullptr)
            pairs[name] = value; // text that looks like XML reaches JUCE's parser later: only acceptable XML
    }
    xml = nullptr;

    auto& values = getAllProperties();
    values.addMap (pairs);

    // JUCE's decoder allocates whatever size the text claims: a sound that is not exactly the form it
    // writes, of at most one state's size, is dropped, and the program starts with the default sound.
    const auto sound = values[soundKey];
    const auto* soundText = sound.toRawUTF8();
    if (sound.isNotEmpty()
        && ! vorn::isMemoryBlockBase64OfAnySize ({ soundText, std::strlen (soundText) }, (size_t) vorn::stateFormat::maxBlobBytes))
        values.remove (soundKey);
}

juce::MemoryBlock StandaloneSettings::toXmlData()
{
    auto text = toXmlText (false);

    // Written out, a file the reader took can grow past its cap (JUCE escapes every character beyond
    // ASCII, and indents): the next start could not read it. Then only the program's own keys are kept.
    if ((size_t) text.getNumBytesAsUTF8() > maxFileBytes)
        text = toXmlText (true);

    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

juce::String StandaloneSettings::toXmlText (bool onlyProgramKeys)
{
    juce::XmlElement doc (settingsRootTag);
    const auto& values = getAllProperties();

    // Built from the last entry to the first, each put in front: appending walks the whole child list
    // every time, quadratic in the number of entries.
    for (int i = values.size(); --i >= 0;)
    {
        if (onlyProgramKeys && ! isProgramKey (values.getAllKeys()[i]))
            continue;

        auto* e = new juce::XmlElement (settingsValueTag);
        doc.prependChildElement (e);
        const auto& value = values.getAllValues()[i];
        e->setAttribute (settingsNameAttribute, values.getAllKeys()[i]);

        std::unique_ptr<juce::XmlElement> child;
        if (looksLikeXml (value))
            child = vorn::parseUntrustedXml (value);
        if (child != nullptr)
            e->addChildElement (child.release());
        else
            e->setAttribute (settingsValueAttribute, value);
    }

    return doc.toString();
}

void StandaloneSettings::markAsSaved()
{
    stopTimer();
    needsWriting = false;
}

bool StandaloneSettings::saveIfNeeded()
{
    stopTimer();
    if (! needsWriting)
        return true;

    if (! file.getParentDirectory().createDirectory() || ! writeFileSafely (file, toXmlData()))
        return false;

    needsWriting = false;
    return true;
}

void StandaloneSettings::propertyChanged()
{
    needsWriting = true;
    startTimer (settingsSaveDelayMs);
}

void StandaloneSettings::timerCallback()
{
    saveIfNeeded();
}
