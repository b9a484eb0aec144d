// The page's bottom row on its own: the status line's posts, the spectrum's expansion told upward and
// the widgets placed from the page layout.
#include "tests/editor/GuiTestSupport.h"

#include "editor/FooterSection.h"
#include "engine/VornProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct ExpansionLog final : FooterSection::Listener
{
    void footerSpectrumExpanded (bool expanded) override { told.push_back (expanded); }
    std::vector<bool> told;
};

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
    EXPECT_EQ (log.told, (std::vector<bool> { true, false }));
}

TEST_F (FooterSectionTest, WidgetsTakeTheirPlacesFromThePageLayout)
{
    using W = vorn::page::Widget;
    vorn::page::PageState state;
    const auto layout = vorn::page::computePageLayout (state);

    juce::Component canvas;
    footer.addTo (canvas);
    footer.place (layout);

    EXPECT_EQ (canvas.getNumChildComponents(), 4);
    EXPECT_EQ (footer.statusLine().getBounds(), layout[W::statusMessage].bounds);
    EXPECT_EQ (footer.keyboard().getBounds(), layout[W::keyboard].bounds);
    EXPECT_EQ (footer.meter().getBounds(), layout[W::outputMeter].bounds);
    EXPECT_EQ (footer.spectrum().getBounds(), layout[W::spectrumView].bounds);
    // The expanded spectrum lies over everything the footer adds.
    EXPECT_EQ (canvas.getIndexOfChildComponent (&footer.spectrum()), 2);
}
