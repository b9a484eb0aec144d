#pragma once

#include <array>
#include <cstddef>

namespace vorn
{

inline constexpr int factoryEntryCount = 448;

/** One factory entry as the browser shows it: name, category and tag text (2-4 tags joined by "; ").
    Entries 0-5 are the initial sounds; entries 6-447 name library record i - 6, and every builder
    takes its record's name from here by entry index. */
struct FactoryCatalogueRow
{
    const char* name;
    const char* category;
    const char* tags;
};

/** The 448 catalogue rows in entry order. */
extern const std::array<FactoryCatalogueRow, factoryEntryCount> factoryPresetTags;

/** The 14 browser categories in menu order. */
inline constexpr std::array<const char*, 14> factoryCategories {
    "Bass / Heavy", "Bass / Sub & 808", "Bass / Reese", "Bass / Growl & Vowel", "Bass / Motion", "Bass / Plucked",
    "Leads", "Plucks", "Keys", "Pads", "Sequences", "Atmospheres & Textures", "FX", "Experimental"
};

/** The name of factory entry 0-447 from the catalogue ("" outside). */
inline const char* factoryEntryName (int entry) noexcept
{
    return entry >= 0 && entry < factoryEntryCount ? factoryPresetTags[(std::size_t) entry].name : "";
}

} // namespace vorn
