#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Scanning one XML start tag in raw text, without a parser: where the tag ends and what an attribute
// holds. For readers that take a few values out of a large or partly read file. The text may be
// hostile: every scan stays inside it, allocates nothing and throws nothing.

namespace vorn::xmltag
{

/** XML's white space: space, tab, line feed, carriage return. */
bool isSpace (char c) noexcept;

/** A character of a tag or attribute name as the program's files write them (ASCII letters, digits,
    '_', '-', ':' and '.'). */
bool isNameChar (char c) noexcept;

/** The position just past the name characters that start at pos (pos itself when there are none). */
size_t endOfName (std::string_view text, size_t pos) noexcept;

/** The position just past the '>' that ends a start tag, scanning from `from`, anywhere after the
    tag's '<' and before its first attribute; a '>' inside a quoted attribute value (either quote)
    does not end it. npos when the text ends first, an unterminated quote included. */
size_t endOfStartTag (std::string_view text, size_t from) noexcept;

/** The value of the attribute with that exact name in a start tag ('<' to '>') as it stands in the
    text (references not decoded); nothing when the tag has no such attribute or the scan meets
    something that is not a quoted attribute before it. */
std::optional<std::string_view> findRawAttribute (std::string_view startTag, std::string_view attributeName) noexcept;

} // namespace vorn::xmltag
