#include "library/FactoryLibrary.h"

#include <JuceHeader.h>

namespace vorn
{

namespace
{
// A stage that appends or keeps the wrong count would shift every later entry; stop loudly in debug
// builds, and in release builds keep going (the catalogue bounds every later access).
void expectCount (const FactoryLibrary& library, std::size_t count)
{
    jassert (library.size() == count);
    juce::ignoreUnused (library, count);
}
} // namespace

FactoryLibrary buildFactoryLibrary()
{
    FactoryLibrary library;
    library.reserve (60);

    appendBaseFactoryPresets (library);    // steps 1-3: base records and their trims
    expectCount (library, 60);
    addCharacterPresets (library);         // step 4
    expectCount (library, 80);
    applyCharacterGainTrims (library);     // step 5
    appendFactoryTablePresets (library);   // step 6
    expectCount (library, 296);
    addWorkshopPresets (library);          // step 7
    expectCount (library, 344);

    // Step 8: everything built so far keeps only parameters 0-93; the rest returns to the defaults.
    for (auto& record : library)
        for (int i = 94; i < parameterCount; ++i)
            record.params[(size_t) i] = parameterTable[(size_t) i].defaultValue;

    appendUnisonPresets (library);         // step 9
    expectCount (library, 350);
    appendInteractionPresets (library);    // step 10
    expectCount (library, 362);
    addMotionPresets (library);            // step 11
    expectCount (library, 386);
    reviseFactoryPresets (library);        // step 12
    expectCount (library, 386);
    addHeavyBassPresets (library);         // step 13
    expectCount (library, 412);
    addExtendedPresets (library);          // step 14
    expectCount (library, 442);

    // Step 15: the catalogue decides every category.
    for (std::size_t k = 0; k < library.size() && k + factoryInitEntryCount < factoryPresetTags.size(); ++k)
        library[k].category = factoryPresetTags[k + factoryInitEntryCount].category;

    return library;
}

const FactoryLibrary& getFactoryLibrary()
{
    static const FactoryLibrary library = buildFactoryLibrary();
    return library;
}

} // namespace vorn
