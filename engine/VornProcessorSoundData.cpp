/*
 * Installs and reads the processor's banks, step tables and contours by slot. A bank or table is
 * owned by a shared pointer and published through a raw pointer that readers load without taking
 * the lock, while writers replace both under it. Contours are written under the same lock and read
 * through their slot object. Each install advances the state revision, which the route edits use
 * to notice that the sound has changed.
 */
#include "engine/VornProcessor.h"

#include "engine/banks/DefaultBank.h"
#include "engine/sounddata/SharedDataInstall.h"
#include "engine/banks/WavetableImport.h"

void VornProcessor::installBank (int slot, std::shared_ptr<const vorn::Bank> bank)
{
    if (slot < 0 || slot >= numBankSlots || bank == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    // The owner and the raw pointer must change together under the lock, since readers of the raw
    // pointer hold no ownership.
    vorn::installShared (banks[(size_t) slot], bankPointers[(size_t) slot], std::move (bank), retiredBanks,
                         { audioBlockCounter, audioCallbacksActive });
    stateRevision.fetch_add (1);
}

void VornProcessor::installTable (const vorn::StepTable& values, int slot)
{
    if (slot < 0 || slot >= numTableSlots)
        return;

    // The copy is allocated before the lock is taken, which keeps the locked section short.
    auto table = std::make_shared<const vorn::StepTable> (values);

    const juce::ScopedLock sl (lock);
    vorn::installShared (tables[(size_t) slot], tablePointers[(size_t) slot], std::move (table), retiredTables,
                         { audioBlockCounter, audioCallbacksActive });
    stateRevision.fetch_add (1);
}

void VornProcessor::setContour (int slot, const vorn::Breakpoints& contour)
{
    // An invalid contour is ignored: the slot keeps its previous one and the revision does not
    // move.
    if (slot < 0 || slot >= numContourSlots || ! contour.isValid())
        return;

    const juce::ScopedLock sl (lock);
    contourSlots[(size_t) slot].write (contour);
    stateRevision.fetch_add (1);
}

vorn::Breakpoints VornProcessor::readContour (int slot) const
{
    if (slot < 0 || slot >= numContourSlots)
        return {};

    return contourSlots[(size_t) slot].read();
}

juce::String VornProcessor::importWavetableFile (int slot, const juce::File& file, int frameSize)
{
    // A slot that installBank would ignore must not be reported as imported.
    if (slot < 0 || slot >= numBankSlots)
        return vorn::importCannotReadText;

    std::shared_ptr<vorn::Bank> bank;
    const auto status = vorn::readWavetableFile (file, frameSize, bank);
    // A non-empty status is the error text for the caller, and the slot keeps its bank; an empty
    // result means the new bank was passed on for installation.
    if (status.isNotEmpty())
        return status;

    installBank (slot, std::move (bank));
    return {};
}

const vorn::Bank* VornProcessor::getPublishedBank (int slot) const noexcept
{
    if (slot < 0 || slot >= numBankSlots)
        return nullptr;
    // The pointer carries no ownership, so the caller must not use it beyond the life of the bank.
    return bankPointers[(size_t) slot].load();
}

bool VornProcessor::copyPublishedTable (int slot, vorn::StepTable& dest) const noexcept
{
    if (slot < 0 || slot >= numTableSlots)
        return false;

    // The destination is written only on success; a bad slot or an unpublished table leaves it as
    // it was.
    const auto* table = tablePointers[(size_t) slot].load();
    if (table == nullptr)
        return false;

    dest = *table;
    return true;
}

bool VornProcessor::pickUpContour (int slot, vorn::Breakpoints& layerContour) const noexcept
{
    if (slot < 0 || slot >= numContourSlots)
        return false;
    return contourSlots[(size_t) slot].tryRead (layerContour);
}

void VornProcessor::installDefaultSoundData()
{
    // Banks: each oscillator slot gets a default bank object of its own.
    for (int slot = 0; slot < numBankSlots; ++slot)
        installBank (slot, vorn::makeDefaultBank());

    // Tables: the sine table for LFO 1-3, an all-zero sequence.
    const auto sine = vorn::makeSineStepTable();
    for (int slot = 0; slot < 3; ++slot)
        installTable (sine, slot);
    installTable (vorn::StepTable {}, 3);

    // Contours: the disabled default in every slot, each write under the lock with its own revision.
    const vorn::Breakpoints defaultContour;
    // The loop writes the slots directly and not through setContour, so validity is asserted once
    // here and not checked per slot.
    jassert (defaultContour.isValid());
    for (int slot = 0; slot < numContourSlots; ++slot)
    {
        const juce::ScopedLock sl (lock);
        contourSlots[(size_t) slot].write (defaultContour);
        stateRevision.fetch_add (1);
    }
}
