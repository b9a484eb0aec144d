#include "ui/UiFont.h"

#include "BinaryData.h"

namespace ui
{
namespace
{
// JUCE resolves every juce::Font through the default look-and-feel's getTypefaceForFont. This
// look-and-feel, installed as the default once per process, answers the interface family and the
// default sans-serif name with the bundled faces and leaves every other name to JUCE. It lives until
// JUCE's shutdown deletes it, and stops being the default before it goes.
class UiTypefaceResolver final : public juce::LookAndFeel_V4,
                                 private juce::DeletedAtShutdown
{
public:
    UiTypefaceResolver()
    {
        regular = juce::Typeface::createSystemTypefaceFor (TindrelBinary::NotoSansRegular_ttf,
                                                           (size_t) TindrelBinary::NotoSansRegular_ttfSize);
        bold = juce::Typeface::createSystemTypefaceFor (TindrelBinary::NotoSansBold_ttf,
                                                        (size_t) TindrelBinary::NotoSansBold_ttfSize);
    }

    ~UiTypefaceResolver() override
    {
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

        juce::Typeface::clearTypefaceCache();
        instance = nullptr;
    }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        const auto name = font.getTypefaceName();

        if (name == uiFontFamily || name == juce::Font::getDefaultSansSerifFontName())
            if (auto face = font.isBold() ? bold : regular)
                return face;

        return juce::LookAndFeel_V4::getTypefaceForFont (font);
    }

    juce::Typeface::Ptr regular, bold;
    static inline UiTypefaceResolver* instance = nullptr;
};
} // namespace

void installUiTypefaces()
{
    if (UiTypefaceResolver::instance != nullptr)
        return;

    // The desktop must exist before the resolver registers for deletion at shutdown, so that the
    // resolver is deleted (and unset as the default) first.
    juce::Desktop::getInstance();
    UiTypefaceResolver::instance = new UiTypefaceResolver();
    juce::LookAndFeel::setDefaultLookAndFeel (UiTypefaceResolver::instance);
    juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr getBundledUiTypeface (bool bold)
{
    installUiTypefaces();
    return bold ? UiTypefaceResolver::instance->bold : UiTypefaceResolver::instance->regular;
}

} // namespace ui

juce::Font makeUiFont (float height, int styleFlags)
{
    ui::installUiTypefaces();
    return juce::Font (ui::uiFontFamily, height, styleFlags);
}
