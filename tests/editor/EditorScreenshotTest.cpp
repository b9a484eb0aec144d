// Screenshots of the whole page at the three interface sizes, in a dark and a light theme, and of a
// wide window with bars. They are saved beside the test program ("screenshots") to be looked at.
#include "tests/editor/EditorTestSupport.h"

#include "editor/CanvasScale.h"
#include "ui/ThemeFile.h"

namespace
{
using edittest::EditorTest;

using edittest::firstLightTheme;

TEST_F (EditorTest, PageScreenshots)
{
    auto& e = openEditor();
    for (const bool light : { false, true })
    {
        setUiTheme (light ? firstLightTheme() : 0, light ? 1 : 0, false);
        for (int scale : { 70, 100, 125 })
        {
            const auto size = vorn::page::windowSizeForScale (scale);
            e.setSize (size.x, size.y);
            const auto image = guitest::paintToImage (e);
            guitest::saveScreenshot (image, "editor-page-" + juce::String (scale) + (light ? "-light" : "-dark"));
            // The page is drawn: the library column and the section boxes differ from the background.
            EXPECT_TRUE (guitest::isInk (image.getPixelAt (size.x / 100, size.y / 2), paletteField, 2));
            const auto box = e.pageCanvas().getTransform();
            float x = 240.0f, y = 350.0f;
            box.transformPoint (x, y);
            EXPECT_TRUE (guitest::isInk (image.getPixelAt ((int) x, (int) y), palettePanel, 3));
        }
    }
    setUiTheme (0, 0, false);
    e.setSize (1725, 940);
    guitest::saveScreenshot (guitest::paintToImage (e), "editor-page-1725x940-bars");
}

} // namespace
