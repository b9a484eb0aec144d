#include "engine/VornProcessor.h"

#include "engine/state/BreakpointsXml.h"
#include "engine/banks/DefaultBank.h"
#include "engine/state/StateBlobReader.h"
#include "engine/state/StateBlobWriter.h"
#include "engine/state/StateFormat.h"
#include "engine/state/StateNumber.h"

#include <algorithm>
#include <cmath>

namespace
{
namespace sf = vorn::stateFormat;

void removeChildrenOfType (juce::ValueTree& tree, const juce::Identifier& type)
{
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (tree.getChild (i).hasType (type))
            tree.removeChild (i, nullptr);
}

// The value of a "PARAM" child as the reader will check it: finite and within the parameter's
// range. A value that is not (stored directly into a parameter, or sent so by a host) is written as
// the value the engine plays: the default for one that is not finite, else the nearest limit.
double storableParameterValue (const juce::var& stored, const vorn::ParameterInfo& info)
{
    double value = 0.0;
    if (stored.isVoid())
        return (double) info.defaultValue;
    const bool finite = stored.isString() ? vorn::parseDecimalNumber (stored.toString(), value)
                                          : std::isfinite (value = (double) stored);
    if (! finite)
        return (double) info.defaultValue;
    return std::clamp (value, (double) info.min, (double) info.max);
}

// One "PARAM" child per parameter, each with a value that a restore accepts; children with an
// unknown or repeated id are dropped, as a restore would refuse the whole blob for them.
void makeParametersStorable (juce::ValueTree& state, const VornProcessor& processor)
{
    std::array<bool, vorn::parameterCount> seen {};
    for (int i = state.getNumChildren(); --i >= 0;)
    {
        auto child = state.getChild (i);
        if (! child.hasType (sf::paramType))
            continue;

        const int index = vorn::findParameterIndex (child.getProperty (sf::id).toString());
        if (index < 0 || seen[(size_t) index])
        {
            state.removeChild (i, nullptr);
            continue;
        }
        seen[(size_t) index] = true;
        // The live value is what the engine plays (the tree's copy can lag behind it).
        child.setProperty (sf::value, storableParameterValue (processor.rawParameters[(size_t) index]->load(),
                                                             vorn::parameterTable[(size_t) index]),
                           nullptr);
    }

    for (int i = 0; i < vorn::parameterCount; ++i)
    {
        if (seen[(size_t) i])
            continue;
        juce::ValueTree parameter (sf::paramType);
        parameter.setProperty (sf::id, juce::String (vorn::parameterTable[(size_t) i].id), nullptr);
        parameter.setProperty (sf::value,
                               storableParameterValue (processor.rawParameters[(size_t) i]->load(),
                                                       vorn::parameterTable[(size_t) i]),
                               nullptr);
        state.appendChild (parameter, nullptr);
    }
}

// The instance settings as the engine uses them, so that the reader never refuses them.
int storableMaxPolyphony (int value) { return value == 1 || value == 2 || value == 4 ? value : 8; }
} // namespace

vorn::StateContent VornProcessor::writeState (juce::MemoryBlock& destData, bool includeInstanceSettings)
{
    auto state = [this]
    {
        const std::lock_guard<std::mutex> identityGuard (identityLock);
        return parameters.copyState();
    }();

    state.removeProperty (sf::maxPolyphony, nullptr);
    state.removeProperty (sf::pitchBendRange, nullptr);
    state.removeProperty (sf::uiScale, nullptr);
    if (includeInstanceSettings)
    {
        if (const int polyphony = storableMaxPolyphony (maxPolyphony.load()); polyphony != sf::defaultMaxPolyphony)
            state.setProperty (sf::maxPolyphony, polyphony, nullptr);
        if (const int range = std::clamp (pitchBendRange.load(), sf::minPitchBendRange, sf::maxPitchBendRange);
            range != sf::defaultPitchBendRange)
            state.setProperty (sf::pitchBendRange, range, nullptr);
        if (const int scale = std::clamp (uiScale.load(), sf::minUiScale, sf::maxUiScale); scale != sf::defaultUiScale)
            state.setProperty (sf::uiScale, scale, nullptr);
    }

    // The data of these children lives in the processor's members, never in the parameter tree.
    removeChildrenOfType (state, sf::midiMappingType);
    removeChildrenOfType (state, sf::breakpointsType);
    removeChildrenOfType (state, sf::bankType);
    makeParametersStorable (state, *this);

    if (includeInstanceSettings)
    {
        for (int i = 0; i < numParameters; ++i)
        {
            const int key = midiCcMap[(size_t) i].load();
            const int cc = key % 128, channel = key / 128;
            if (key < 0 || cc > sf::maxLearnableController || channel < 1 || channel > 16)
                continue;

            juce::ValueTree mapping (sf::midiMappingType);
            mapping.setProperty (sf::parameter, juce::String (vorn::parameterTable[(size_t) i].id), nullptr);
            mapping.setProperty (sf::cc, cc, nullptr);
            mapping.setProperty (sf::channel, channel, nullptr);
            state.appendChild (mapping, nullptr);
        }
    }

    state.setProperty (sf::version, sf::currentVersion, nullptr);

    for (int slot = 0; slot < numContourSlots; ++slot)
    {
        auto element = vorn::writeBreakpointsXml (readContour (slot));
        element.setProperty (sf::index, slot, nullptr);
        state.appendChild (element, nullptr);
    }

    for (int slot = 0; slot < numBankSlots; ++slot)
    {
        std::shared_ptr<const vorn::Bank> bank = std::atomic_load (&banks[(size_t) slot]);
        if (bank == nullptr) // never after construction; a blob must hold every bank all the same
            bank = vorn::makeDefaultBank();
        const auto& source = *bank;

        juce::ValueTree element (sf::bankType);
        element.setProperty (sf::index, slot, nullptr);
        element.setProperty (sf::frames, std::clamp ((int) source.frameCount, 1, vorn::Bank::maxFrames), nullptr);
        element.setProperty (sf::samples, vorn::bankSamplesText (source), nullptr);
        state.appendChild (element, nullptr);
    }

    for (int slot = 0; slot < numTableSlots; ++slot)
    {
        const auto table = std::atomic_load (&tables[(size_t) slot]);
        state.setProperty (sf::tableProperties[slot], vorn::stepTableText (table != nullptr ? *table : vorn::StepTable {}),
                           nullptr);
    }

    return vorn::writeBoundedStateBlob (state, destData);
}

void VornProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    lastStateTrimmed.store (writeState (destData, true) != vorn::StateContent::whole);
}

vorn::StateContent VornProcessor::getPresetState (juce::MemoryBlock& destData)
{
    return writeState (destData, false);
}

void VornProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes, true);
}

void VornProcessor::loadPresetState (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes, false);
}

void VornProcessor::restoreState (const void* data, int sizeInBytes, bool includeInstanceSettings)
{
    // Hosts, patch files and presets all reach this: nothing may escape to the caller.
    try
    {
        vorn::RestoredState restored;
        if (! vorn::readStateBlob (data, sizeInBytes, restored))
            return;

        for (int slot = 0; slot < numContourSlots; ++slot)
            setContour (slot, restored.contours[(size_t) slot]);

        parameters.replaceState (restored.tree);

        if (includeInstanceSettings)
        {
            uiScale.exchange (restored.uiScale);
            maxPolyphony.exchange (restored.maxPolyphony);
            pitchBendRange.exchange (restored.pitchBendRange);
            midiLearnArmed.exchange (-1);
            for (int i = 0; i < numParameters; ++i)
                midiCcMap[(size_t) i].exchange (restored.midiMap[(size_t) i]);
        }

        for (int slot = 0; slot < numBankSlots; ++slot)
            installBank (slot, restored.banks[(size_t) slot]);
        for (int slot = 0; slot < numTableSlots; ++slot)
            installTable (restored.tables[(size_t) slot], slot);

        loadRevision.fetch_add (1);
    }
    catch (...)
    {
    }
}
