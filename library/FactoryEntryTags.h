#pragma once

namespace vorn
{

/** True when the catalogue's tag text of factory entry 0-447 holds the tag (whole tags only). */
bool factoryEntryHasTag (int entry, const char* tag);

} // namespace vorn
