// The editor's preset browser, title, edit baseline, A/B store and patch files: the first version
// that the browser, favorites, user preset and A/B work extend.
#include "editor/VornEditor.h"

#include "editor/ui/Palette.h"
#include "editor/ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "library/PatchFiles.h"
#include "library/PresetTags.h"

#include <random>

namespace
{
// Menu ids are split by range: 1 is all categories, 2 to 9999 are factory categories, 10000 is
// favorites, 10001 is all user presets, and user categories count up from here.
constexpr int firstUserCategoryId = 20000;

juce::String favoriteKeyOf (const PresetListEntry& e)
{
    // Factory entries are keyed by name and user presets by id, so renaming a user preset keeps
    // its favorite. The prefix keeps a user id from matching a factory name.
    return e.factoryIndex >= 0 ? e.name : "user:" + e.userPresetId;
}
} // namespace

// Rows are the entries that passed the filters. visibleRows holds indices into presetEntries, so
// with { 4, 9 } row 1 shows entry 9.
int VornEditor::getNumRows() { return (int) visibleRows.size(); }

void VornEditor::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    // A ListBox can ask for rows past the end when it fills its visible area, so the index is
    // checked before use.
    if (row < 0 || row >= (int) visibleRows.size())
        return;
    const auto& entry = presetEntries[(size_t) visibleRows[(size_t) row]];
    if (rowIsSelected)
    {
        g.setColour (palettePanel);
        g.fillRoundedRectangle (juce::Rectangle<float> (2.0f, 2.0f, (float) width - 4.0f, (float) height - 4.0f), 6.0f);
    }
    g.setColour (rowIsSelected ? paletteAccent1 : paletteText);
    g.setFont (makeUiFont (13.0f, juce::Font::bold));
    g.drawText (entry.name, 10, 5, width - 20, 18, juce::Justification::centredLeft, true);
    g.setColour (paletteMutedText);
    g.setFont (makeUiFont (10.0f, 0));
    g.drawText (entry.category, 10, 23, width - 20, 15, juce::Justification::centredLeft, true);
}

juce::Component* VornEditor::refreshComponentForRow (int, bool, juce::Component* existing)
{
    // No row ever gets a component of its own, so there is none to reuse; returning null leaves
    // the drawing to paintListBoxItem.
    jassert (existing == nullptr);
    return existing;
}

void VornEditor::selectedRowsChanged (int lastRowSelected)
{
    // rebuildPresetList changes the selection itself, which calls back into this method. Without
    // the flag, filtering the list could load a preset and lose the current edits.
    if (rebuildingPresetList || lastRowSelected < 0 || lastRowSelected >= (int) visibleRows.size())
        return;
    const int entry = visibleRows[(size_t) lastRowSelected];
    // Selecting the entry that is already current does not reload it, so unsaved changes survive.
    if (entry != currentEntry)
        loadPresetEntry (entry);
}

void VornEditor::rebuildPresetList()
{
    // Restores the flag on leaving the method, after the selection calls at the end have run.
    const juce::ScopedValueSetter<bool> rebuilding (rebuildingPresetList, true);
    const int categoryId = presetCategory.getSelectedId();
    const juce::String categoryText = presetCategory.getText();
    const int tagId = presetTag.getSelectedId();
    // Matched as one piece of text against name, category and tags joined by spaces, ignoring
    // case. Several words must therefore appear next to each other in that order.
    const juce::String search = presetSearch.getText().trim().toLowerCase();

    visibleRows.clear();
    for (int i = 0; i < (int) presetEntries.size(); ++i)
    {
        const auto& e = presetEntries[(size_t) i];
        const bool favorite = favorites.keys.contains (favoriteKeyOf (e));
        if (favoritesOnly.getToggleState() && ! favorite)
            continue;
        if (categoryId == 10000 && ! favorite)
            continue;
        if (categoryId == 10001 && e.factoryIndex >= 0)
            continue;
        // User categories are matched by menu text, because their ids come from the sorted
        // position and shift when categories are added or removed.
        if (categoryId >= firstUserCategoryId && (e.factoryIndex >= 0 || "User / " + e.category != categoryText))
            continue;
        // Compares the category name alone, so a user preset whose category is spelled like the
        // factory one is listed too.
        if (categoryId >= 2 && categoryId < 10000 && e.category != categoryText)
            continue;
        if (! vorn::presetMatchesTag (e.category, e.name, e.tagsOrNotes, tagId))
            continue;
        if (search.isNotEmpty() && ! (e.name + " " + e.category + " " + e.tagsOrNotes).toLowerCase().contains (search))
            continue;
        visibleRows.push_back (i);
    }

    // The list has to learn the new row count before a row in it can be selected.
    presetBrowser.updateContent();
    const auto found = std::find (visibleRows.begin(), visibleRows.end(), currentEntry);
    // The first true keeps the list from scrolling to the row, the second drops any other
    // selection.
    if (found != visibleRows.end())
        presetBrowser.selectRow ((int) (found - visibleRows.begin()), true, true);
    else
        presetBrowser.deselectAllRows();
    emptyListLabel.setVisible (visibleRows.empty());
    canvas.repaint (0, 240, 216, 30);
}

void VornEditor::rebuildCategoryMenu()
{
    // The id and text are both read before the menu is cleared; the text is what finds a user
    // category again under its new id.
    const int selected = presetCategory.getSelectedId();
    const juce::String selectedText = presetCategory.getText();

    // User entries follow the factory entries, one per user preset.
    const juce::String currentKey = currentEntry >= 0 && currentEntry < (int) presetEntries.size()
                                        ? favoriteKeyOf (presetEntries[(size_t) currentEntry]) : juce::String();
    // Cuts off the old user entries and keeps the factory ones, which must fill the front of the
    // vector. The current entry's key is taken beforehand because its index may no longer exist
    // afterwards.
    presetEntries.resize ((size_t) factoryEntryCount);
    juce::StringArray userCategories;
    for (const auto& info : userPresets.presets)
    {
        presetEntries.push_back ({ -1, info.name, info.category, info.id, info.notes });
        // A preset without a category gets no menu item of its own but is still listed under user
        // presets.
        if (info.category.isNotEmpty())
            userCategories.addIfNotAlreadyThere (info.category);
    }
    userCategories.sort (true);

    // Keep the factory part of the menu; replace the user categories.
    juce::StringArray factoryItems;
    // The menu itself is the source of the factory category names, so they must be read before the
    // clear below and must have been added before the first call.
    for (int i = 0; i < presetCategory.getNumItems(); ++i)
        if (const int id = presetCategory.getItemId (i); id >= 2 && id < 10000)
            factoryItems.add (presetCategory.getItemText (i));
    presetCategory.clear (juce::dontSendNotification);
    presetCategory.addItem ("Favorites", 10000);
    presetCategory.addItem ("User presets", 10001);
    presetCategory.addSeparator();
    presetCategory.addItem ("All categories", 1);
    for (int i = 0; i < factoryItems.size(); ++i)
        presetCategory.addItem (factoryItems[i], i + 2);
    for (int i = 0; i < userCategories.size(); ++i)
        presetCategory.addItem ("User / " + userCategories[i], firstUserCategoryId + i);

    int reselect = selected;
    if (selected >= firstUserCategoryId)
    {
        // With Bass and Pads, Pads has id 20001; adding Leads moves it to 20002, and the lookup by
        // text follows it. If the category is gone, the selection falls back to all user presets.
        const int index = userCategories.indexOf (selectedText.fromFirstOccurrenceOf ("User / ", false, false));
        reselect = index >= 0 ? firstUserCategoryId + index : 10001;
    }
    // An id of 0 means nothing was selected, which becomes all categories.
    presetCategory.setSelectedId (reselect > 0 ? reselect : 1, juce::dontSendNotification);

    // The current entry is found again by key, or stays -1 if its preset was removed. visibleRows
    // still refers to the old entries until rebuildPresetList runs.
    currentEntry = -1;
    for (int i = 0; i < (int) presetEntries.size() && currentKey.isNotEmpty(); ++i)
        if (favoriteKeyOf (presetEntries[(size_t) i]) == currentKey)
            currentEntry = i;
}

void VornEditor::updatePresetTitle()
{
    const auto& state = processor.parameters.state;
    const juce::String userName = state.getProperty ("userPresetName").toString();
    // The explicit -1 is needed because a missing property converts to 0, which would pass for the
    // first factory preset.
    const int factoryIndex = state.hasProperty ("factoryIndex") ? (int) state.getProperty ("factoryIndex") : -1;
    // A user name wins over a factory index. Of the three branches, only the factory one moves
    // currentEntry.
    if (userName.isNotEmpty())
    {
        titleName = userName;
        const juce::String category = state.getProperty ("userPresetCategory").toString();
        titleCategory = category.isNotEmpty() ? "User / " + category : "User preset";
    }
    else if (factoryIndex >= 0 && factoryIndex < factoryEntryCount)
    {
        titleName = presetEntries[(size_t) factoryIndex].name;
        titleCategory = presetEntries[(size_t) factoryIndex].category;
        currentEntry = factoryIndex;
    }
    else
    {
        titleName = presetEntries.empty() ? juce::String ("Init sine") : presetEntries.front().name;
        titleCategory = presetEntries.empty() ? juce::String() : presetEntries.front().category;
    }
}

juce::String VornEditor::getPresetIdentity()
{
    const auto& state = processor.parameters.state;
    juce::StringArray parts;
    // A missing property adds an empty part, so the fields keep their places: factory preset 12
    // with no user data gives "12||||".
    for (const char* name : { "factoryIndex", "userPresetId", "userPresetName", "userPresetCategory", "userPresetNotes" })
        parts.add (state.getProperty (name).toString());
    return parts.joinIntoString ("|");
}

void VornEditor::rememberPresetBaseline()
{
    // Identity, parameter values and revision are taken together as the reference for the loaded
    // sound, so call this after a load or save has finished.
    baselineIdentity = getPresetIdentity();
    for (int i = 0; i < vorn::parameterCount; ++i)
        baselineValues[(size_t) i] = processor.rawParameters[(size_t) i]->load();
    baselineRevision = processor.stateRevision.load();
}

void VornEditor::refreshPatchHeader()
{
    patchTitle.setText (titleName + (edited ? "  *" : ""), juce::dontSendNotification);
    patchCategoryLabel.setText (titleCategory.toUpperCase(), juce::dontSendNotification);
}

void VornEditor::loadPresetEntry (int entryIndex)
{
    if (entryIndex < 0 || entryIndex >= (int) presetEntries.size())
        return;
    const auto& entry = presetEntries[(size_t) entryIndex];
    if (entry.factoryIndex < 0)
    {
        statusMessage.setText ("Could not read user preset. Current sound retained.", juce::dontSendNotification);
        return;
    }
    // The load comes first because the title, baseline and A/B store all read the processor's
    // state. resetCompare must follow it to record the new loadRevision; otherwise the next switch
    // would treat this sound as a foreign load.
    processor.loadFactoryPreset (entry.factoryIndex);
    currentEntry = entryIndex;
    updatePresetTitle();
    edited = false;
    rememberPresetBaseline();
    resetCompare();
    refreshPatchHeader();
    rebuildPresetList();
}

void VornEditor::loadRandomPreset()
{
    if (visibleRows.empty())
        return;
    std::vector<int> candidates;
    for (int entry : visibleRows)
        if (entry != currentEntry)
            candidates.push_back (entry);
    // When the current entry is the only visible one, it is loaded again. This also keeps the
    // argument of nextInt above zero.
    if (candidates.empty())
        candidates = visibleRows;
    loadPresetEntry (candidates[(size_t) juce::Random::getSystemRandom().nextInt ((int) candidates.size())]);
}

void VornEditor::resetCompare()
{
    processor.getPresetState (processor.compareStates[0]);
    processor.compareStates[1] = processor.compareStates[0];
    processor.compareEdited = { false, false };
    // The sound being played counts as B, with A as an identical copy to return to.
    processor.compareSlot = 1;
    processor.compareLoadRevision = processor.loadRevision.load();
    compareA.setToggleState (false, juce::dontSendNotification);
    compareB.setToggleState (true, juce::dontSendNotification);
}

void VornEditor::storeCompareSlot()
{
    const int slot = juce::jlimit (0, 1, processor.compareSlot);
    juce::MemoryBlock state;
    processor.getPresetState (state);
    // The flag is only ever raised here; resetCompare is what clears it. The comparison needs the
    // old state, so the move comes last.
    if (edited || state != processor.compareStates[(size_t) slot])
        processor.compareEdited[(size_t) slot] = true;
    processor.compareStates[(size_t) slot] = std::move (state);
}

void VornEditor::switchCompare (int slot)
{
    // A load that went past the store makes both slots outdated, so they restart from the current
    // sound. That makes B active, and a request for B then ends at the next check.
    if (processor.loadRevision.load() != processor.compareLoadRevision)
    {
        updatePresetTitle();
        edited = false;
        rememberPresetBaseline();
        resetCompare();
    }
    if (slot == processor.compareSlot)
        return;
    // Saves the current sound before the load replaces it; otherwise its edits would be lost.
    storeCompareSlot();
    const int before = processor.loadRevision.load();
    const auto& block = processor.compareStates[(size_t) slot];
    processor.loadPresetState (block.getData(), (int) block.getSize());
    // An unchanged loadRevision means the restore did not happen. compareSlot is still the old
    // one, so slot and sound keep matching.
    if (processor.loadRevision.load() == before)
    {
        statusMessage.setText ("Could not restore comparison.", juce::dontSendNotification);
        return;
    }
    processor.compareSlot = slot;
    // Records the switch's own load; without this the next switch would take it for a foreign one
    // and reset both slots.
    processor.compareLoadRevision = processor.loadRevision.load();
    updatePresetTitle();
    edited = processor.compareEdited[(size_t) slot];
    rememberPresetBaseline();
    refreshPatchHeader();
    rebuildPresetList();
    compareA.setToggleState (slot == 0, juce::dontSendNotification);
    compareB.setToggleState (slot == 1, juce::dontSendNotification);
    statusMessage.setText (slot == 0 ? "Comparing A. Your B edits are retained." : "Comparing B. Your A edits are retained.",
                           juce::dontSendNotification);
    waveA.repaint();
    waveB.repaint();
    lfoDraw.repaint();
    refreshOscillatorSelector();
    refreshRouteRows();
    refreshRoutingButtons();
}

namespace
{
// What the editor does with a patch file the user chose: the file work is completePatchChoice's
// (regular files within the size limit only, a checked temporary file replacing the target); the
// editor shows the status and refreshes what a new sound or a saved one changes.
void handlePatchChoice (const PatchChooserRequest& request, const juce::File& chosen, bool overwriteConfirmed)
{
    // Runs from asynchronous dialogs, so the editor may have been closed by then; in that case the
    // choice is dropped.
    auto* editor = getEditorFromSafePointer (request.editor);
    if (editor == nullptr)
        return;

    const auto result = completePatchChoice (editor->processor, request, chosen, overwriteConfirmed);

    // The box returns at once, so the lambda keeps copies of request and chosen. Confirming calls
    // this function again with overwriteConfirmed set, which looks up the editor afresh.
    if (result.outcome == PatchOutcome::needsOverwriteConfirmation)
    {
        // The chosen name was given the ".vorn" extension after the dialog's own overwrite question.
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Save patch",
                                            result.target.getFileName() + " already exists. Do you want to replace it?",
                                            "Replace", "Cancel", nullptr,
                                            juce::ModalCallbackFunction::create ([request, chosen] (int choice)
                                            {
                                                if (choice == 1)
                                                    handlePatchChoice (request, chosen, true);
                                            }));
        return;
    }

    if (result.status.isNotEmpty())
        editor->statusMessage.setText (result.status, juce::dontSendNotification);

    // Opening brings a new sound, so title and list are refreshed as well. Saving leaves the sound
    // as it is and just clears the edited mark.
    if (result.outcome == PatchOutcome::opened)
    {
        editor->updatePresetTitle();
        editor->edited = false;
        editor->rememberPresetBaseline();
        editor->refreshPatchHeader();
        editor->rebuildPresetList();
    }
    else if (result.outcome == PatchOutcome::saved)
    {
        editor->edited = false;
        editor->rememberPresetBaseline();
        editor->refreshPatchHeader();
    }
}
} // namespace

void VornEditor::launchPatchChooser (bool save)
{
    // Held in a member because launchAsync returns immediately and the chooser must outlive the
    // open dialog.
    activeFileChooser = std::make_unique<juce::FileChooser> (save ? "Save patch" : "Open patch", juce::File(), "*.vorn");
    const int flags = juce::FileBrowserComponent::canSelectFiles
                      | (save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                              : juce::FileBrowserComponent::openMode);
    // Carries a SafePointer instead of this, so a callback that arrives after the editor is gone
    // finds null.
    const PatchChooserRequest request { juce::Component::SafePointer<juce::Component> (this), save, {} };
    activeFileChooser->launchAsync (flags, [request] (const juce::FileChooser& chooser)
    {
        handlePatchChoice (request, chooser.getResult(), false);
    });
}

void VornEditor::showUserSavePanel()
{
    // The other panels are put away first: some are hidden and kept, while morphPanel is
    // destroyed.
    if (reesePanel != nullptr)
        reesePanel->setVisible (false);
    morphPanel.reset();
    if (drawingOverlay != nullptr)
        closeOverlay();
    if (settingsOverlay != nullptr)
        settingsOverlay->setVisible (false);
    savePanel = std::make_unique<UserSavePanel>();
    // Closing hides the panel rather than deleting it, because deleting it here would destroy the
    // callback while it runs. The next call replaces the panel with a new one.
    savePanel->onClose = [this] { savePanel->setVisible (false); };
    canvas.addAndMakeVisible (*savePanel);
    savePanel->setBounds (0, 0, 1380, 940);
    savePanel->toFront (true);
}
