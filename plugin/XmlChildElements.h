#pragma once

#include <functional>
#include <string_view>

/** One element directly inside the root element of an XML text. */
struct XmlChildElement
{
    std::string_view name;     // its tag name
    std::string_view startTag; // from '<' to '>' of its start tag
    std::string_view text;     // the whole element, from its '<' to the end of its end tag
};

/** Calls visit for each element directly inside the root element of an XML text, in order, without
    building the document (a settings file of hundreds of thousands of entries would otherwise cost
    as many allocations); rootName receives the root's tag name. Only for text that
    vorn::isAcceptableUntrustedXml has passed: one well-formed element, quoted attribute values,
    comments, processing instructions and CDATA sections. */
void visitRootChildElements (std::string_view document, std::string_view& rootName,
                             const std::function<void (const XmlChildElement&)>& visit);

