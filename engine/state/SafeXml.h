#pragma once

#include <JuceHeader.h>

#include <cstddef>
#include <memory>
#include <string_view>

namespace vorn
{

/** Deepest element nesting that untrusted documents may have; the program's own documents stay far
    below it (a state blob nests three levels). */
inline constexpr int maxUntrustedXmlDepth = 32;

/** Checks untrusted XML text before any parser sees it. Refused: text containing "<!DOCTYPE" or
    "<!ENTITY" (any letter case), a NUL character, and anything that is not one plain well-formed
    element (optionally preceded by an XML declaration, with comments and processing instructions,
    standard character references and CDATA sections only), nesting deeper than maxDepth or with
    mismatched tags, a processing instruction inside an element that text follows (JUCE's parser
    loops for ever on it), and an attribute named "base64:..." whose value is not exactly the text that
    juce::MemoryBlock::toBase64Encoding writes (juce::ValueTree::fromXml decodes such attributes and
    would allocate whatever size the text claims). Iterative, so hostile nesting cannot exhaust the
    stack. */
bool isAcceptableUntrustedXml (std::string_view utf8Text, int maxDepth = maxUntrustedXmlDepth) noexcept;

/** Parses untrusted XML text (or UTF-8 bytes) after isAcceptableUntrustedXml has passed it.
    Returns null for refused or unparsable input; never throws. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text, int maxDepth = maxUntrustedXmlDepth);
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const void* utf8Data, size_t numBytes, int maxDepth = maxUntrustedXmlDepth);

/** The guarded replacement for juce::AudioProcessor::getXmlFromBinary: reads JUCE's binary XML
    container (magic 0x21324356, 32-bit little-endian text length, UTF-8 text, a zero byte) and
    parses the text with parseUntrustedXml. Null when the container or the text is refused. */
std::unique_ptr<juce::XmlElement> parseUntrustedBinaryXml (const void* data, size_t numBytes, int maxDepth = maxUntrustedXmlDepth);

} // namespace vorn
