#include "plugin/StandaloneSettings.h"

#include "engine/state/RegularFileReader.h"
#include "engine/state/SafeXml.h"
#include "library/SafeFileWriter.h"

namespace
{
// The names of JUCE's properties XML.
constexpr const char* settingsRootTag = "PROPERTIES";
constexpr const char* settingsValueTag = "VALUE";
constexpr const char* settingsNameAttribute = "name";
constexpr const char* settingsValueAttribute = "val";

constexpr int settingsSaveDelayMs = 3000;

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

    auto& values = getAllProperties();
    for (auto* e : xml->getChildWithTagNameIterator (settingsValueTag))
    {
        const auto name = e->getStringAttribute (settingsNameAttribute);
        if (name.isEmpty())
            continue;
        // A value that is XML itself (the audio set-up) is stored as a child element.
        if (auto* child = e->getFirstChildElement())
            values.set (name, child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        else
            values.set (name, e->getStringAttribute (settingsValueAttribute));
    }
}

juce::MemoryBlock StandaloneSettings::toXmlData()
{
    juce::XmlElement doc (settingsRootTag);
    const auto& values = getAllProperties();

    for (int i = 0; i < values.size(); ++i)
    {
        auto* e = doc.createNewChildElement (settingsValueTag);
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

    const auto text = doc.toString();
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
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
