#include "updates/UpdateJson.h"

#include "updates/BoundedJson.h"
#include "updates/JsonTextScan.h"

#include <limits>

namespace vorn::updates
{

namespace
{
    constexpr int maxDigitRun = 18; // every 18-digit number fits a signed 64-bit integer

    // JUCE's parser also reads single-quoted strings, which the bracket scan of isBoundedJson does
    // not know: a quote inside one could hide deep nesting from that scan. Such text (never valid
    // JSON) is refused, as are integers long enough to overflow inside the parser.
    bool hasUnsafeToken (const juce::String& text)
    {
        int run = 0;

        const auto scan = scanJsonOutsideStrings (text, [&run] (juce::juce_wchar c)
        {
            if (c >= '0' && c <= '9')
                return ++run <= maxDigitRun;

            run = 0;
            return c != '\'';
        });

        return scan == JsonTextScan::stopped;
    }

    bool isHighSurrogate (juce::juce_wchar c) { return c >= 0xd800 && c <= 0xdbff; }
    bool isLowSurrogate (juce::juce_wchar c)  { return c >= 0xdc00 && c <= 0xdfff; }

    // JUCE's parser turns each "\uXXXX" of a pair into its own code point; join them again.
    bool joinSurrogatePairs (juce::String& text)
    {
        bool hasSurrogate = false;

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            if (const auto c = p.getAndAdvance(); isHighSurrogate (c) || isLowSurrogate (c))
                hasSurrogate = true;

        if (! hasSurrogate)
            return true;

        juce::String joined;
        joined.preallocateBytes (text.getNumBytesAsUTF8());

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            if (isLowSurrogate (c))
                return false;

            if (isHighSurrogate (c))
            {
                const auto low = p.getAndAdvance();

                if (! isLowSurrogate (low))
                    return false;

                joined += static_cast<juce::juce_wchar> (0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00));
                continue;
            }

            joined += c;
        }

        text = joined;
        return true;
    }

    bool repairStrings (juce::var& value)
    {
        if (value.isString())
        {
            auto text = value.toString();

            if (! joinSurrogatePairs (text))
                return false;

            value = text;
            return true;
        }

        if (auto* array = value.getArray())
        {
            for (auto& element : *array)
                if (! repairStrings (element))
                    return false;

            return true;
        }

        if (auto* object = value.getDynamicObject())
        {
            auto& properties = object->getProperties();

            for (int i = 0; i < properties.size(); ++i)
            {
                auto name = properties.getName (i).toString();

                if (! joinSurrogatePairs (name) || name != properties.getName (i).toString())
                    return false; // names that need repair are never ones this code reads

                if (auto* property = properties.getVarPointerAt (i); property == nullptr || ! repairStrings (*property))
                    return false;
            }
        }

        return true;
    }
} // namespace

juce::var parseUpdateJson (const juce::String& text)
{
    if (! isBoundedJson (text, std::numeric_limits<std::uint64_t>::max()) || hasUnsafeToken (text))
        return {};

    juce::var result;

    if (juce::JSON::parse (text, result).failed())
        return {};

    if (! repairStrings (result))
        return {};

    return result;
}

} // namespace vorn::updates
