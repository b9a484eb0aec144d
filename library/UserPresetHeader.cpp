#include "library/UserPresetHeader.h"

#include "engine/state/SafeXml.h"
#include "engine/state/StateFormat.h"
#include "engine/state/XmlStartTag.h"
#include "library/OneLineText.h"
#include "library/UserPresetLibrary.h"

#include <string_view>

namespace vorn::userpresets
{

namespace
{
constexpr std::uint32_t binaryXmlMagic = 0x21324356;
constexpr size_t containerHeaderBytes = 8;
constexpr size_t tailBytes = 256;

bool isPresetId (const juce::String& text)
{
    return text.length() == 32 && text.containsOnly ("0123456789abcdef");
}

// The text without the zero bytes and white space at its end.
std::string_view trimEnd (std::string_view text)
{
    while (! text.empty() && (text.back() == '\0' || xmltag::isSpace (text.back())))
        text.remove_suffix (1);
    return text;
}

struct RootStartTag
{
    std::string_view name, tag; // the tag from '<' to '>' inclusive
    bool selfClosing = false;
};

// The root's start tag: after white space, an XML declaration and comments; nothing else (a DOCTYPE
// or text) may come first, and a quoted attribute value may hold '>'.
std::optional<RootStartTag> findRootStartTag (std::string_view text)
{
    size_t pos = 0;

    for (;;)
    {
        while (pos < text.size() && xmltag::isSpace (text[pos]))
            ++pos;

        const auto rest = text.substr (pos);

        if (rest.substr (0, 2) == "<?" || rest.substr (0, 4) == "<!--")
        {
            const auto end = text.find (rest[1] == '?' ? "?>" : "-->", pos + 2);
            if (end == std::string_view::npos)
                return std::nullopt;
            pos = end + (rest[1] == '?' ? 2 : 3);
            continue;
        }

        if (rest.size() < 2 || rest[0] != '<' || ! xmltag::isNameChar (rest[1]))
            return std::nullopt;

        break;
    }

    const auto start = pos;
    const auto nameEnd = xmltag::endOfName (text, start + 1);
    const auto tagEnd = xmltag::endOfStartTag (text, nameEnd);

    if (tagEnd == std::string_view::npos)
        return std::nullopt;

    RootStartTag root;
    root.name = text.substr (start + 1, nameEnd - start - 1);
    root.tag = text.substr (start, tagEnd - start);
    root.selfClosing = text[tagEnd - 2] == '/';
    return root;
}
} // namespace

bool takeUserPresetIdentity (const juce::XmlElement& root, const juce::File& file, UserPresetInfo& info)
{
    // Exactly the root every loader accepts, so that no listed preset fails to load for its tag.
    if (root.getTagName() != stateFormat::rootType.toString())
        return false;

    // Control characters (a line break, a tab) show as spaces; the file stays as it is.
    const auto id = root.getStringAttribute ("userPresetId");
    const auto name = oneLineText (root.getStringAttribute ("userPresetName"));
    const auto category = oneLineText (root.getStringAttribute ("userPresetCategory"));
    const auto notes = root.getStringAttribute ("userPresetNotes");

    if (! isPresetId (id) || file.getFileNameWithoutExtension() != id)
        return false;

    if (name.trim().isEmpty() || name.length() > UserPresetLibrary::maxNameLength)
        return false;

    if (category.trim().isEmpty() || category.length() > UserPresetLibrary::maxCategoryLength)
        return false;

    if (notes.length() > UserPresetLibrary::maxNotesLength)
        return false;

    info.id = id;
    info.name = name;
    info.category = category;
    info.notes = notes;
    return true;
}

std::unique_ptr<juce::XmlElement> parseBinaryXmlRootElement (const juce::MemoryBlock& head, const juce::MemoryBlock& tail,
                                                             juce::int64 fileSize)
{
    if (head.getSize() <= containerHeaderBytes || fileSize <= (juce::int64) containerHeaderBytes
        || juce::ByteOrder::littleEndianInt (head.getData()) != binaryXmlMagic)
        return nullptr;

    // The declared text must lie within the file, as the whole-file reader demands.
    const auto declared = (juce::int64) juce::ByteOrder::littleEndianInt (static_cast<const char*> (head.getData()) + 4);

    if (declared == 0 || declared > fileSize - (juce::int64) containerHeaderBytes)
        return nullptr;

    const auto textEnd = (juce::int64) containerHeaderBytes + declared; // file offset just past the text
    const std::string_view headText (static_cast<const char*> (head.getData()) + containerHeaderBytes,
                                     (size_t) juce::jmin ((juce::int64) head.getSize(), textEnd) - containerHeaderBytes);
    const auto root = findRootStartTag (headText);

    if (! root.has_value())
        return nullptr;

    // The text's end, as far as the tail holds it (the file's last bytes end at fileSize).
    const auto tailStart = fileSize - (juce::int64) tail.getSize();

    if (textEnd < tailStart)
        return nullptr;

    const auto textEndInTail = trimEnd ({ static_cast<const char*> (tail.getData()), (size_t) (textEnd - tailStart) });

    std::string document (root->tag);

    if (root->selfClosing)
    {
        // Nothing may follow a root that closes itself: its tag ends the text.
        const auto tagEnd = (juce::int64) containerHeaderBytes + (juce::int64) (root->tag.data() + root->tag.size() - headText.data());
        if (tailStart + (juce::int64) textEndInTail.size() != tagEnd)
            return nullptr;
    }
    else
    {
        const auto endTag = "</" + std::string (root->name) + ">";

        if (textEndInTail.size() < endTag.size() || textEndInTail.substr (textEndInTail.size() - endTag.size()) != endTag)
            return nullptr;

        document += endTag;
    }

    return parseUntrustedXml (document.data(), document.size());
}

HeaderRead readUserPresetHeader (const juce::File& file, const FileStamp& listedStamp, UserPresetInfo& info)
{
    juce::MemoryBlock head, tail;
    FileStamp stamp;
    const auto result = readRegularFileEnds (file, (size_t) stateFormat::maxBlobBytes, headerBytes, tailBytes, head,
                                             tail, &stamp);

    if (result == FileReadResult::changed || (result == FileReadResult::read && stamp != listedStamp))
        return HeaderRead::changed;

    if (result != FileReadResult::read || stamp.size < 1)
        return HeaderRead::refused;

    const auto root = parseBinaryXmlRootElement (head, tail, stamp.size);
    return root != nullptr && takeUserPresetIdentity (*root, file, info) ? HeaderRead::listed : HeaderRead::refused;
}

} // namespace vorn::userpresets
