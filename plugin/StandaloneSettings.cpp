#include "plugin/StandaloneSettings.h"

#include "engine/state/MemoryBlockBase64.h"
#include "engine/state/RegularFileReader.h"
#include "engine/state/SafeXml.h"
#include "engine/state/StateFormat.h"
#include "engine/state/XmlStartTag.h"
#include "plugin/XmlChildElements.h"
#include "userfiles/SafeFileWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <set>
#include <string_view>
#include <vector>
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

// As juce::XmlElement::hasTagName: equal ignoring case (tag names are ASCII here).
bool hasTagName (std::string_view name, std::string_view wanted)
{
    const auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; };
    return name.size() == wanted.size() && std::equal (name.begin(), name.end(), wanted.begin(),
                                                       [&lower] (char a, char b) { return lower (a) == lower (b); });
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

    // The document is checked whole, but only the entries that are kept are parsed: a file padded
    // with hundreds of thousands of entries costs one pass over its text, not a document of as many
    // elements. Of the keys the program does not use, only the first few are kept. A key that comes
    // twice keeps its last value.
    const std::string_view text (static_cast<const char*> (data.getData()), data.getSize());
    std::string_view rootName;
    std::vector<std::pair<juce::String, std::string_view>> kept; // name and element, in file order
    std::set<juce::String> keptNames;
    size_t otherKeys = 0;

    if (result == FileReadResult::read && ! text.empty() && text.size() <= (size_t) std::numeric_limits<int>::max()
        && juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()) && vorn::isAcceptableUntrustedXml (text))
    {
        visitRootChildElements (text, rootName, [&] (const XmlChildElement& child)
        {
            const auto rawName = vorn::xmltag::findRawAttribute (child.startTag, settingsNameAttribute);
            if (! hasTagName (child.name, settingsValueTag) || ! rawName.has_value() || rawName->empty())
                return;

            // A name spelled with references is read as JUCE's parser reads it.
            juce::String name;
            if (rawName->find ('&') == std::string_view::npos)
                name = juce::String::fromUTF8 (rawName->data(), (int) rawName->size());
            else if (const auto element = vorn::parseUntrustedXml (child.text.data(), child.text.size()))
                name = element->getStringAttribute (settingsNameAttribute);

            if (name.isEmpty())
                return;

            if (! isProgramKey (name) && keptNames.count (name) == 0)
            {
                if (otherKeys == maxOtherKeys)
                    return;
                ++otherKeys;
            }

            keptNames.insert (name);
            kept.emplace_back (name, child.text);
        });
    }

    if (! hasTagName (rootName, settingsRootTag))
    {
        readProblem = "Could not read the settings file; default settings are used and the file is kept as it is.";
        return;
    }

    // Gathered in a map and handed over at once: setting each pair would search all earlier keys.
    std::map<juce::String, juce::String> pairs;
    for (const auto& [name, elementText] : kept)
    {
        const auto e = vorn::parseUntrustedXml (elementText.data(), elementText.size());
        if (e == nullptr)
            continue;
        // A value that is XML itself (the audio set-up) is stored as a child element.
        if (auto* child = e->getFirstChildElement())
            pairs[name] = child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        else if (const auto value = e->getStringAttribute (settingsValueAttribute);
                 ! looksLikeXml (value) || vorn::parseUntrustedXml (value) != nullptr)
            pairs[name] = value; // text that looks like XML reaches JUCE's parser later: only acceptable XML
    }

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
