/*
 * Matches whole tags by wrapping both text and tag in delimiters, so "Sub" is not found in the
 * text "Sub Bass".
 */
#include "library/FactoryEntryTags.h"

#include "library/FactoryCatalogue.h"

#include <string>

namespace vorn
{

bool factoryEntryHasTag (int entry, const char* tag)
{
    if (entry < 0 || entry >= factoryEntryCount)
        return false;
    const std::string tags = std::string ("; ") + factoryPresetTags[(std::size_t) entry].tags + ";";
    return tags.find (std::string ("; ") + tag + ";") != std::string::npos;
}

} // namespace vorn
