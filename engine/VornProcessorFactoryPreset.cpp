/*
 * Loads one factory sound by entry number: an initial entry is built from the parameter defaults
 * plus a short change list, a later one from its library record. Both paths keep the same order:
 * reset the contours, the banks from slot 2 up and the user identity, send every parameter to the
 * host, install banks and tables, and write the entry number last. The sound data goes through the
 * processor's own setters, which advance the state revision, so the route edit history starts
 * afresh at its next sync.
 */
#include "engine/VornProcessor.h"

#include "engine/banks/BuiltInBanks.h"
#include "engine/banks/DefaultBank.h"
#include "engine/sounddata/FactoryPreset.h"
#include "engine/state/StateFormat.h"

namespace
{
namespace sf = vorn::stateFormat;
using namespace vorn::param;

// The parameter changes of initial entries 1-5 (entry 0 is all defaults).
struct InitChange
{
    int entry;
    // Position in the parameter table; the value below is in the parameter's own units and is
    // normalised only when it is sent.
    int index;
    float value;
};

constexpr InitChange initChanges[] {
    { 1, aBend, 0.65f }, { 1, aAsym, 0.55f }, { 1, aPD, 0.6f },
    { 2, aSync, 3.35f }, { 2, aFold, 2.2f }, { 2, aPD, 0.3f },
    { 3, pm, 1.35f }, { 3, bTune, 12.0f }, { 3, bBend, 0.45f },
    { 4, fm, 2.8f }, { 4, bTune, 12.0f }, { 4, aAsym, 0.4f }, { 4, ring, 0.55f },
    { 5, aSync, 2.0f }, { 5, aFold, 1.4f }, { 5, pm, 0.4f }, { 5, dst1, 4.0f }, { 5, depth1, 0.18f },
    { 5, dst2, 12.0f }, { 5, depth2, 0.65f }, { 5, src3, 1.0f }, { 5, dst3, 0.0f }, { 5, depth3, 0.25f },
};

// The sequence of a library entry without its own table, from entry 78 on: this 8-value pattern,
// started at (entry - 78) mod 8.
constexpr float fallbackSequence[8] { 0.0f, 0.25f, 0.0f, 0.5f, -0.25f, 0.75f, 0.25f, 1.0f };

// The user identity properties in the order a load removes them.
const juce::Identifier* const userIdentity[4] { &sf::identityProperties[2], &sf::identityProperties[3],
                                                &sf::identityProperties[4], &sf::identityProperties[5] };
} // namespace

void VornProcessor::beginFactoryLoad()
{
    loadRevision.fetch_add (1);
    const vorn::Breakpoints defaultContour;
    for (int slot = 0; slot < numContourSlots; ++slot)
        setContour (slot, defaultContour);
    // Both callers install slots 0 and 1 themselves, so only the banks from slot 2 up return to
    // the default here.
    for (int slot = 2; slot < numBankSlots; ++slot)
        installBank (slot, vorn::makeDefaultBank());

    // writeState copies the tree under the same lock, so a save cannot catch the removal half
    // done.
    const std::lock_guard<std::mutex> identityGuard (identityLock);
    for (const auto* property : userIdentity)
        parameters.state.removeProperty (*property, nullptr);
}

void VornProcessor::writeFactoryIdentity (int entry)
{
    const std::lock_guard<std::mutex> identityGuard (identityLock);
    parameters.state.setProperty (sf::identityProperties[0], entry, nullptr);
    parameters.state.setProperty (sf::identityProperties[1], 1, nullptr);
}

void VornProcessor::loadFactoryPreset (int entry)
{
    const auto& library = vorn::getFactoryLibrary();
    if (entry < 0 || entry >= (int) library.size() + vorn::factoryInitEntryCount)
        return;

    if (entry >= vorn::factoryInitEntryCount)
    {
        loadFactoryRecord (entry, library[(size_t) (entry - vorn::factoryInitEntryCount)]);
        return;
    }

    beginFactoryLoad();

    std::array<float, numParameters> values {};
    for (int i = 0; i < numParameters; ++i)
        values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    // The changes are laid over the defaults before anything is sent, so each parameter reaches
    // the host once. Entry 3, for example, keeps every default except pm 1.35, bTune 12 and bBend
    // 0.45.
    for (const auto& change : initChanges)
        if (change.entry == entry)
            values[(size_t) change.index] = change.value;

    for (int i = 0; i < numParameters; ++i)
    {
        auto* parameter = parameterObjects[(size_t) i];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (values[(size_t) i]));
    }

    installBank (0, vorn::makeDefaultBank());
    installBank (1, vorn::makeDefaultBank());

    const auto sine = vorn::makeSineStepTable();
    for (int slot = 0; slot < 3; ++slot)
        installTable (sine, slot);
    installTable (vorn::StepTable {}, 3);

    writeFactoryIdentity (entry);
}

void VornProcessor::loadFactoryRecord (int entry, const vorn::FactoryPreset& record)
{
    if (entry < vorn::factoryInitEntryCount)
        return;

    beginFactoryLoad();
    const vorn::Breakpoints defaultContour;

    // Every parameter as a host change without a gesture, in table order.
    for (int i = 0; i < numParameters; ++i)
    {
        auto* parameter = parameterObjects[(size_t) i];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (record.params[(size_t) i]));
    }

    // An id of 0 leaves the default bank that beginFactoryLoad installed; slot 2 reads element 0
    // of the array.
    for (int slot = 2; slot < numBankSlots; ++slot)
        if (const int id = record.banksCDEF[(size_t) (slot - 2)]; id != 0)
            installBank (slot, vorn::makeBankById (id));
    installBank (0, vorn::makeBankById (record.bankA));
    installBank (1, vorn::makeBankById (record.bankB));

    if (record.hasLfoTables)
    {
        for (int slot = 0; slot < 3; ++slot)
            installTable (record.lfoTableAt (slot), slot);
    }
    else
    {
        const bool late = entry >= 66;
        // A shape of 0 or more in the record wins. Otherwise entries from 66 up derive one: for
        // the second table entry 68 gives (68 & 3) + 1 = 1 and entry 71 gives 4, and the third
        // table gets 3. Earlier entries use 0 for both.
        const int shape2 = record.lfo2Shape >= 0 ? record.lfo2Shape : (late ? (entry & 3) + 1 : 0);
        const int shape3 = record.lfo3Shape >= 0 ? record.lfo3Shape : (late ? 3 : 0);
        installTable (vorn::makeTableShape (record.lfo1Shape), 0);
        installTable (vorn::makeTableShape (shape2), 1);
        installTable (vorn::makeTableShape (shape3), 2);
    }

    // Entry 80 without its own table starts at offset 2 and gets 0, 0.5, -0.25, 0.75 and so on,
    // wrapping at the end of the pattern; an entry below 78 keeps the zeros.
    vorn::StepTable sequence {};
    if (record.hasSeqTable)
        sequence = record.seq;
    else if (entry >= 78)
        for (int s = 0; s < (int) sequence.size(); ++s)
            sequence[(size_t) s] = fallbackSequence[(entry - 78 + s) % 8];
    installTable (sequence, 3);

    // A contour that fails validation is skipped: its slot keeps the default written above.
    for (int slot = 0; slot < numContourSlots; ++slot)
    {
        const auto& handle = record.contours[(size_t) slot];
        // A null handle stands for the default contour.
        const vorn::Breakpoints contour = handle != nullptr ? *handle : defaultContour;
        if (contour.isValid())
            setContour (slot, contour);
    }

    writeFactoryIdentity (entry);
}
