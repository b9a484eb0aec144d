#include "editor/WindowFit.h"

#include "tests/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using vorn::page::fitWindowSize;
using vorn::page::keepsStoredScale;
using vorn::page::requestedWindowSize;

using Size = juce::Point<int>;

// A 1920 x 1080 display less the standalone window's title bar and border.
const Size fullHdSpace { 1912, 1046 };

TEST (WindowFit, StoredSizesWithinTheSpace)
{
    struct Row { int uiScale; Size space, size; bool cut; };
    const Row rows[] = {
        { 100, fullHdSpace, { 1380, 940 }, false },
        { 115, fullHdSpace, { 1587, 1046 }, true },  // 1587 x 1081 stored
        { 125, fullHdSpace, { 1725, 1046 }, true },  // 1725 x 1175 stored
        { 125, { 1600, 1200 }, { 1600, 1175 }, true }, // each side cut on its own
        { 125, { 2552, 1400 }, { 1725, 1175 }, false },
        { 70, { 800, 600 }, { 800, 600 }, true },    // below the smallest page: still inside the screen
        { 125, { 0, 0 }, { 1725, 1175 }, false },    // no limit known
        { 150, { 0, 0 }, { 1725, 1175 }, false },    // stored sizes count within 70-125
    };
    for (const auto& row : rows)
    {
        const auto fit = fitWindowSize (row.uiScale, row.space);
        EXPECT_EQ (fit.size, row.size) << row.uiScale << " in " << row.space.x << "x" << row.space.y;
        EXPECT_EQ (fit.cut, row.cut) << row.uiScale << " in " << row.space.x << "x" << row.space.y;
    }
}

TEST (WindowFit, ScaleRuleAndTimerAgreeOnACutWindow)
{
    struct Row { int uiScale, width, height; Size space; bool keep; std::optional<Size> request; };
    const Row rows[] = {
        { 125, 1725, 1046, fullHdSpace, true, std::nullopt },  // cut: the choice stays, no request
        { 125, 1725, 1175, fullHdSpace, false, Size { 1725, 1046 } },
        { 115, 1380, 940, fullHdSpace, false, Size { 1587, 1046 } },
        { 100, 1380, 940, fullHdSpace, false, std::nullopt },
        { 87, 1200, 820, fullHdSpace, false, std::nullopt },   // dragged smaller by the user: stored
        { 125, 1725, 1046, { 0, 0 }, false, Size { 1725, 1175 } }, // a larger screen gets the choice back
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (keepsStoredScale (row.uiScale, row.width, row.height, row.space), row.keep) << row.uiScale;
        EXPECT_EQ (requestedWindowSize (row.uiScale, row.width, row.height, row.space), row.request) << row.uiScale;
    }
}

TEST (WindowFit, SizeLimitsAreCutToTheSpace)
{
    const auto full = vorn::page::sizeLimitsWithin (fullHdSpace);
    EXPECT_EQ (full.minimum, (Size { 966, 658 }));
    EXPECT_EQ (full.maximum, (Size { 1725, 1046 }));
    const auto small = vorn::page::sizeLimitsWithin ({ 800, 600 });
    EXPECT_EQ (small.minimum, (Size { 800, 600 }));
    EXPECT_EQ (small.maximum, (Size { 800, 600 }));
    const auto none = vorn::page::sizeLimitsWithin ({});
    EXPECT_EQ (none.maximum, (Size { 1725, 1175 }));
}

using WindowFitEditorTest = edittest::EditorTest;

void fitTimerTick (VornEditor& e)
{
    e.tick();
}

TEST_F (WindowFitEditorTest, StoredSizeIsCutToTheScreenAndKeptForALargerOne)
{
    processor->uiScale.store (125);
    auto& e = openEditor();
    EXPECT_EQ (e.getHeight(), 1175);

    e.setAvailableSpace (fullHdSpace);
    EXPECT_EQ (e.getWidth(), 1725);
    EXPECT_EQ (e.getHeight(), 1046);
    fitTimerTick (e);
    EXPECT_EQ (e.getHeight(), 1046);
    EXPECT_EQ (processor->uiScale.load(), 125);

    // The settings page's choice is stored as chosen and shown cut.
    processor->uiScale.store (100);
    fitTimerTick (e);
    EXPECT_EQ (e.getHeight(), 940);
    processor->uiScale.store (115);
    fitTimerTick (e);
    EXPECT_EQ (e.getHeight(), 1046);
    EXPECT_EQ (processor->uiScale.load(), 115);

    // A larger display: the stored size comes back.
    e.setAvailableSpace ({ 2552, 1400 });
    EXPECT_EQ (e.getWidth(), 1587);
    EXPECT_EQ (e.getHeight(), 1081);
    EXPECT_EQ (processor->uiScale.load(), 115);
}

} // namespace
