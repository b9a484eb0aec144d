#pragma once

#include <JuceHeader.h>

#include <optional>

namespace vorn::page
{

/** What the page's status line shows, without the window. A posted message tells of a finished
    action (a load, a save, an import, a refusal): it stands for a while, longer for a longer text,
    and then gives way to the sound's description on one line, or to the page's hint when the sound
    has none; a standing notice, while set, takes the description's place. A message posted while another stands replaces it and stands its own time. Times are a
    steady clock in milliseconds that the caller reads (the editor's tick; tests give their own). */
class StatusLineModel
{
public:
    /** The line of a sound without a description, and of a new page. */
    static constexpr const char* hintText = "Draw a waveform. Shape it. Make it move.";

    /** How long a message stands: 6 s, and for a long text long enough to read it at about 16
        characters a second, at most 15 s. */
    static double standingMs (const juce::String& text) noexcept;

    /** A message, shown at once; its tooltip replaces the shown one when given, else that stays. */
    void post (const juce::String& text, const std::optional<juce::String>& tooltip, double nowMs);
    /** The description of the sound now playing (empty for none); shown at once unless a message
        stands. */
    void describeSound (const juce::String& description);
    /** A standing condition (empty for none), such as the standalone program's missing audio output:
        while it is set it takes the description's place, so it shows whenever no message stands. A
        new notice shows at once and ends the message that stands; clearing it waits for that message. */
    void setNotice (const juce::String& text);
    /** A message whose time is up gives way to the description. */
    void tick (double nowMs);

    const juce::String& text() const noexcept { return shownText; }
    const juce::String& tooltip() const noexcept { return shownTooltip; }
    bool messageStands() const noexcept { return standing; }

private:
    void showDescription();

    juce::String shownText { hintText };
    juce::String shownTooltip;
    juce::String description;
    juce::String notice;
    bool standing = false;
    double standsUntil = 0.0;
};

} // namespace vorn::page
