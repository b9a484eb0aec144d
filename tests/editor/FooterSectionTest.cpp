// The page's bottom row on its own: the status line's posts, the spectrum's expansion told upward, the
// keys repainted when their notes move and the widgets placed from the page layout.
#include "tests/editor/GuiTestSupport.h"

#include "editor/FooterSection.h"
#include "engine/VornProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace
{
// Keeps the calls in order, so one comparison checks their values, their number and their
// sequence.
struct ExpansionLog final : FooterSection::Listener
{
    void footerSpectrumExpanded (bool expanded) override { told.push_back (expanded); }
    std::vector<bool> told;
};

/** Set as a component's cached image, it hears of every area the component asks to repaint. */
struct FooterRepaintLog final : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // Returning true lets the repaint go on past the cached image as usual, so the log observes
    // the request without swallowing it.
    bool invalidateAll() override { whole = true; return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
    void releaseResources() override {}

    // True only when neither kind of request has come since the last clear: a whole repaint sets
    // the flag and adds no area.
    bool nothing() const { return ! whole && areas.isEmpty(); }
    void clear() { areas.clear(); whole = false; }

    juce::RectangleList<int> areas;
    bool whole = false;
};

// The footer receives the processor and the listener in its constructor, so both are declared
// before it. Members are destroyed in reverse order, which keeps the two alive until the footer is
// gone.
class FooterSectionTest : public guitest::GuiTest
{
protected:
    VornProcessor processor;
    ExpansionLog log;
    FooterSection footer { processor, log };
};
} // namespace

TEST_F (FooterSectionTest, StatusLinePostsKeepTheTooltipUnlessOneIsGiven)
{
    EXPECT_EQ (footer.statusText(), "Draw a waveform. Shape it. Make it move.");
    EXPECT_EQ (footer.statusTooltip(), "");

    struct Post { const char* text; const char* tooltip; const char* shownTooltip; };
    // The rows run in sequence on one footer, and each expected tooltip depends on the rows before
    // it. A null tooltip selects the one-argument post, which leaves the old tip standing; an
    // empty string is a tooltip given, and clears it. The last row therefore shows nothing,
    // because the third row cleared "A slow pad.".
    const Post posts[] = {
        { "Loaded Pad.", "A slow pad.", "A slow pad." },
        { "Route 1 disconnected.", nullptr, "A slow pad." },
        { "Saved Pad.", "", "" },
        { "Comparing A.", nullptr, "" },
    };
    for (const auto& p : posts)
    {
        if (p.tooltip != nullptr)
            footer.post (p.text, p.tooltip);
        else
            footer.post (p.text);
        EXPECT_EQ (footer.statusText(), p.text);
        EXPECT_EQ (footer.statusTooltip(), p.shownTooltip) << p.text;
    }
}

TEST_F (FooterSectionTest, SpectrumExpansionIsToldToTheListener)
{
    footer.spectrum().setExpanded (true);
    footer.spectrum().setExpanded (false);
    // Exactly two entries are expected, so a change told twice would fail as surely as one not
    // told.
    EXPECT_EQ (log.told, (std::vector<bool> { true, false }));
}

TEST_F (FooterSectionTest, KeysRepaintWhenTheirNotesMove)
{
    auto& keys = footer.keyboard();
    keys.setBounds (0, 0, 1000, 60);
    // JUCE drops repaint requests of a component that is hidden or has no area, so without the
    // bounds and this call the log would stay empty whatever the keys did.
    keys.setVisible (true);
    auto* log = new FooterRepaintLog();
    keys.setCachedComponentImage (log); // the keyboard owns it

    // Sends a three-byte MIDI message as if from the host, then ticks the footer, because a host
    // note reaches the keys at the tick. Status 0x90 is note on and 0x80 note off, both on channel
    // 1; the velocity stays 100.
    const auto hostNote = [this] (juce::uint8 status, juce::uint8 note)
    {
        const std::array<juce::uint8, 3> message { status, note, 100 };
        processor.keyboardLink.showHostEvent (message.data(), 3);
        footer.tick();
    };
    struct Step { const char* what; std::function<void()> act; int repaintedKey; };
    // The order matters, since notes stay held from step to step: C4 sounds through the second
    // step, which must repaint nothing, and is let go in the fourth. The steps that call noteOn
    // themselves do not tick, so their repaint has to follow from the note change alone. A key of
    // -1 means that no repaint may happen.
    const Step steps[] = {
        { "the host plays C4, shown at the tick", [&] { hostNote (0x90, 60); }, 60 },
        { "a tick with nothing new", [&] { footer.tick(); }, -1 },
        { "a key played on the keyboard", [&] { processor.keyboardState.noteOn (1, 64, 1.0f); }, 64 },
        { "the host lets C4 go", [&] { hostNote (0x80, 60); }, 60 },
        { "a note below the keyboard's range", [&] { processor.keyboardState.noteOn (1, 10, 1.0f); }, -1 },
    };
    for (const auto& step : steps)
    {
        // Forgets the repaints of the setup and of earlier steps, so that what is found below
        // comes from this step.
        log->clear();
        step.act();
        if (step.repaintedKey < 0)
            EXPECT_TRUE (log->nothing()) << step.what;
        else
            EXPECT_TRUE (log->whole || log->areas.containsRectangle (keys.getRectangleForKey (step.repaintedKey).getSmallestIntegerContainer()))
                << step.what;
    }
}

TEST_F (FooterSectionTest, WidgetsTakeTheirPlacesFromThePageLayout)
{
    using W = vorn::page::Widget;
    vorn::page::PageState state;
    const auto layout = vorn::page::computePageLayout (state);

    // The canvas does not own the footer's widgets. It is destroyed at the end of the test, before
    // the fixture's footer, and only lets go of them.
    juce::Component canvas;
    footer.addTo (canvas);
    // Bounds are relative to the parent, so they can be compared with the layout directly although
    // the canvas itself has no size.
    footer.place (layout);

    EXPECT_EQ (canvas.getNumChildComponents(), 4);
    EXPECT_EQ (footer.statusLine().getBounds(), layout[W::statusMessage].bounds);
    EXPECT_EQ (footer.keyboard().getBounds(), layout[W::keyboard].bounds);
    EXPECT_EQ (footer.meter().getBounds(), layout[W::outputMeter].bounds);
    EXPECT_EQ (footer.spectrum().getBounds(), layout[W::spectrumView].bounds);
    // The expanded spectrum lies over everything the footer adds.
    EXPECT_EQ (canvas.getIndexOfChildComponent (&footer.spectrum()), 2);
}
