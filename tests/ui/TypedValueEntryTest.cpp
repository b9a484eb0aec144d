// Typed values in a slider's text box: a text that starts with a number sets it, any other text is
// no entry and leaves the value as it was.
#include "tests/editor/GuiTestSupport.h"

#include "ui/TypedValueEntry.h"

namespace
{
TEST (TypedValueEntry, ATextWithoutANumberLeavesTheValue)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
    slider.setRange (-1.0, 1.0);
    slider.setTextBoxIsEditable (true);
    setTypedValueReader (slider, leadingNumberOf);
    juce::Label* box = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);

    const struct { const char* typed; double expected; } cases[] = {
        { "0.7", 0.7 }, { "abc", 0.7 }, { " -.25 V", -0.25 }, { "", -0.25 }, { "%", -0.25 }, { "nan", -0.25 },
        { "3", 1.0 }, // clamped by the slider
    };
    int changes = 0;
    slider.onValueChange = [&changes] { ++changes; };
    int expectedChanges = 0;
    double previous = slider.getValue();
    for (const auto& c : cases)
    {
        box->setText (c.typed, juce::sendNotificationSync);
        EXPECT_DOUBLE_EQ (slider.getValue(), c.expected) << "\"" << c.typed << "\"";
        EXPECT_EQ (box->getText(), slider.getTextFromValue (c.expected)) << "\"" << c.typed << "\"";
        expectedChanges += c.expected != previous ? 1 : 0;
        previous = c.expected;
    }
    EXPECT_EQ (changes, expectedChanges);

    EXPECT_EQ (leadingNumberOf ("12.5%"), std::optional<double> (12.5));
    EXPECT_EQ (leadingNumberOf ("x12"), std::nullopt);
}
} // namespace
