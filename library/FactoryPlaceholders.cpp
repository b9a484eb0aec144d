#include "library/FactoryLibrary.h"

namespace vorn
{

// Every factory sound is designed and every open level calibrated: the list of stand-ins is empty.
const std::vector<int>& factoryPlaceholderEntries()
{
    static const std::vector<int> entries;
    return entries;
}

} // namespace vorn
