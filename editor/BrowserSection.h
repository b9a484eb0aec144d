#pragma once

#include <JuceHeader.h>

#include "editor/PageLayout.h"
#include "library/PresetBrowserModel.h"
#include "ui/TextField.h"

/** The page's preset browser: category, search and tag boxes, Favorites and Random, the count of
    shown entries and the list with its stars. It keeps the browser's model and tells its listener
    what to load; the playing sound's entry is the listener's. */
class BrowserSection : public juce::Component,
                       private juce::ListBoxModel
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** Load this entry (a copy: a later rebuild may replace the entries). */
        virtual void browserEntryChosen (const PresetListEntry& entry) = 0;
        virtual void browserStatus (const juce::String& text) = 0;
        /** The playing sound's entry, -1 for none. */
        virtual int browserPlayingEntry() = 0;
        /** The entries were rebuilt and the playing sound's entry is now this one (-1 gone). */
        virtual void browserPlayingEntryMoved (int entry) = 0;
    };

    /** Empty files select the default favorites file and user preset folder. */
    BrowserSection (Listener& listener, const juce::File& favoritesFile, const juce::File& userPresetFolder);
    ~BrowserSection() override;

    void paint (juce::Graphics&) override;
    /** Takes the section's area and its widgets' places from the page layout. */
    void place (const vorn::page::PageLayout& layout);

    /** The list again after a filter, favorite or entry change, selecting the playing sound's row.
        Another filter shows its first row; otherwise the playing row is scrolled into view. */
    void refreshList();
    /** Every tick: a user list the library service finished is taken at once, and once a second the
        favorites file is looked at. */
    void poll();
    /** Starts the once-a-second count over. */
    void restartPollCycle() noexcept { pollTicks = 0; }
    /** Takes a finished user list now (after a save); the category box and the playing entry follow. */
    void takeUserPresets();
    /** "User presets" with an empty search, as after a save or when a user preset plays. */
    void showUserPresets();

    /** Asks the listener to load an entry; nothing for an index outside the list. */
    void loadEntry (int entry);
    /** "<" (forward false) or ">" (forward true) among the shown rows. */
    void loadNeighbour (bool forward);
    void loadRandom();

    const vorn::browser::PresetBrowserModel& model() const noexcept { return browser; }
    UserPresetSubscription& userLibrary() noexcept { return browser.userLibrary(); }

private:
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;

    void rebuildCategoryMenu();

    Listener& listener;
    vorn::browser::PresetBrowserModel browser;

    ui::TextField search;
    juce::ComboBox category;
    juce::ComboBox tag;
    juce::TextButton favoritesOnly { "Favorites" };
    juce::TextButton random { "Random" };
    juce::ListBox listBox { "Preset library" };
    juce::Label emptyLabel;
    juce::Rectangle<int> countArea; // "N / M PRESETS"

    int pollTicks = 0;
    bool rebuildingList = false; // the list reports its own selection changes at once: none may load

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserSection)
};
