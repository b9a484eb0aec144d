// The status line's rule on a clock the test moves: a message stands for its time, then gives way to
// the sound's description (or the hint, or a standing notice in their place), with the tooltip following.
#include "editor/StatusLineModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{
using vorn::page::StatusLineModel;

const juce::String hint (StatusLineModel::hintText);

TEST (StatusLineModelTest, MessagesStandTheirTimeThenTheDescriptionComesBack)
{
    // One model runs through all the steps, so each row starts from the state the rows before it
    // left. Adding, removing or moving a row can change what later rows should expect.
    StatusLineModel line;
    // At 201 characters this is long enough to stand for more than the 6 s minimum. The rows keep
    // raw pointers to its text, so it has to live until the loop below is done.
    const juce::String longRefusal = juce::String::repeatedString ("x", 200) + ".";
    const double longTime = StatusLineModel::standingMs (longRefusal);

    struct Step
    {
        const char* what;
        std::function<void (StatusLineModel&)> act;
        const char* text;
        const char* tooltip;
        // True only while a posted message is showing. The hint, a description and a notice all
        // count as not standing, since no time limit ends them.
        bool stands;
    };
    // Without a tip the message keeps the tooltip already there, even if a new description arrives
    // meanwhile. An empty string is different: it clears the tooltip, as the first load shows.
    const auto post = [] (const char* text, double at, std::optional<juce::String> tip = std::nullopt)
    { return [=] (StatusLineModel& m) { m.post (text, tip, at); }; };
    const auto describe = [] (const char* d) { return [=] (StatusLineModel& m) { m.describeSound (d); }; };
    // Times are absolute milliseconds and the end is inclusive: a message posted at 1000 for 6000
    // ms still stands at 6999 and is gone at 7000.
    const auto tick = [] (double at) { return [=] (StatusLineModel& m) { m.tick (at); }; };
    // A new notice ends a standing message at once. Repeating the same notice does not, and
    // clearing it while a message stands takes effect only when that message ends.
    const auto notice = [] (const char* n) { return [=] (StatusLineModel& m) { m.setNotice (n); }; };

    // What shows is chosen in the order message, notice, description, hint. A replacing message
    // starts its own time: the refusal posted at 10000 would end at 16000, but the one posted over
    // it at 15000 stands until 21000. Changes made behind a message or a notice are kept and
    // appear once it goes, as "Glassy keys." does twice. A description's line break becomes two
    // spaces in the text but stays in the tooltip.
    const Step steps[] = {
        { "a new page shows the hint", tick (0.0), StatusLineModel::hintText, "", false },
        { "a sound without a description", describe (""), StatusLineModel::hintText, "", false },
        { "a load without a description", post ("Loaded Bent / asymmetric", 1000.0, juce::String()), "Loaded Bent / asymmetric", "", true },
        { "it stands through edits", tick (6999.0), "Loaded Bent / asymmetric", "", true },
        { "and gives way after 6 s", tick (7000.0), StatusLineModel::hintText, "", false },
        { "a sound with a description shows it at once", describe ("A wide pad.\r\nMod wheel opens it."),
          "A wide pad.  Mod wheel opens it.", "A wide pad.\r\nMod wheel opens it.", false },
        { "a refusal", post ("Invalid or incompatible patch.", 10000.0), "Invalid or incompatible patch.",
          "A wide pad.\r\nMod wheel opens it.", true },
        { "a new description waits for the message's time", describe ("Glassy keys."), "Invalid or incompatible patch.",
          "A wide pad.\r\nMod wheel opens it.", true },
        { "a message replacing it stands its own time", post ("Patch saved with wavetables, LFOs and sequence.", 15000.0, juce::String ("saved")),
          "Patch saved with wavetables, LFOs and sequence.", "saved", true },
        { "not given way at the first message's end", tick (16000.0), "Patch saved with wavetables, LFOs and sequence.", "saved", true },
        { "then the description, minutes later still", tick (21000.0), "Glassy keys.", "Glassy keys.", false },
        { "ticks without a message change nothing", tick (300000.0), "Glassy keys.", "Glassy keys.", false },
        { "a long message stands long enough to read it", post (longRefusal.toRawUTF8(), 400000.0), longRefusal.toRawUTF8(), "Glassy keys.", true },
        { "still there after 6 s", tick (406000.0), longRefusal.toRawUTF8(), "Glassy keys.", true },
        { "gone after its time", tick (400000.0 + longTime), "Glassy keys.", "Glassy keys.", false },
        { "the sound loses its description", describe (""), StatusLineModel::hintText, "", false },
        { "a standing notice shows at once", notice ("No audio output."), "No audio output.", "No audio output.", false },
        { "a message stands over it", post ("Patch loaded.", 500000.0), "Patch loaded.", "No audio output.", true },
        { "and gives way to the notice, not the description", tick (506000.0), "No audio output.", "No audio output.", false },
        { "a new description waits behind the notice", describe ("Glassy keys."), "No audio output.", "No audio output.", false },
        { "the notice cleared shows the description", notice (""), "Glassy keys.", "Glassy keys.", false },
        { "a message while nothing is amiss", post ("Audio output is back.", 600000.0), "Audio output is back.", "Glassy keys.", true },
        { "a new notice shows at once, ending it", notice ("No audio output."), "No audio output.", "No audio output.", false },
        { "the same notice again changes nothing", notice ("No audio output."), "No audio output.", "No audio output.", false },
        { "a message stands over the notice that stands", post ("Patch loaded.", 601000.0), "Patch loaded.", "No audio output.", true },
        { "the same notice does not end it", notice ("No audio output."), "Patch loaded.", "No audio output.", true },
        { "clearing the notice waits for the message", notice (""), "Patch loaded.", "No audio output.", true },
        { "then the description", tick (607000.0), "Glassy keys.", "Glassy keys.", false },
    };

    for (const auto& step : steps)
    {
        step.act (line);
        EXPECT_EQ (line.text(), juce::String::fromUTF8 (step.text)) << step.what;
        EXPECT_EQ (line.tooltip(), juce::String::fromUTF8 (step.tooltip)) << step.what;
        EXPECT_EQ (line.messageStands(), step.stands) << step.what;
    }
}

TEST (StatusLineModelTest, StandingTimeGrowsWithTheTextWithinBounds)
{
    // The values fit 2000 ms plus 62.5 ms a character, held between 6000 and 15000. So 128
    // characters give 2000 + 8000 = 10000, while 64 and 208 are the lengths where the formula just
    // meets the lower and the upper bound.
    const struct { int length; double ms; } cases[] = {
        { 0, 6000.0 }, { 30, 6000.0 }, { 64, 6000.0 }, { 128, 10000.0 }, { 208, 15000.0 }, { 5000, 15000.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (StatusLineModel::standingMs (juce::String::repeatedString ("a", c.length)), c.ms) << c.length;
}
} // namespace
