#pragma once

#include <JuceHeader.h>

#include "editor/PageLayout.h"
#include "library/PresetTitle.h"

/** The page's header: the playing sound's title and category, "<" and ">", the A/B buttons, Save patch,
    Open patch and Settings with its update badge. It shows what it is given and tells its listener what
    the user asked for. */
class HeaderSection : public juce::Component
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        /** "<" (forward false) or ">" (forward true). */
        virtual void headerNeighbourAsked (bool forward) = 0;
        /** A (slot 0) or B (slot 1). */
        virtual void headerCompareAsked (int slot) = 0;
        virtual void headerCopyAToBAsked() = 0;
        virtual void headerSaveAsked() = 0;
        virtual void headerOpenAsked() = 0;
        virtual void headerSettingsAsked() = 0;
    };

    explicit HeaderSection (Listener& listener);
    ~HeaderSection() override;

    /** Takes its widgets' places; the section spans the page from its top left corner to theirs. */
    void place (const vorn::page::PageLayout& layout);

    void showTitle (const vorn::browser::PatchHeaderText& header);
    /** Lights A for slot 0 and B for slot 1. */
    void showCompareSlot (int activeSlot);
    /** "Update!" on the Settings button while an update is available. */
    void showUpdateAvailable (bool available);
    /** Settings lit while the settings page shows; closing it gives the button the keyboard focus. */
    void showSettingsOpen (bool open);

private:
    Listener& listener;

    juce::TextButton settings { "Settings" };
    juce::Label title;
    juce::Label category;
    juce::TextButton previous { "<" };
    juce::TextButton next { ">" };
    juce::TextButton savePatch { "Save patch" };
    juce::TextButton openPatch { "Open patch" };
    juce::TextButton compareA { "A" };
    juce::TextButton compareB { "B" };
    juce::TextButton copyAToB { "A>B" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderSection)
};
