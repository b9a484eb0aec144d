#include "ModulationWorkshopTestSupport.h"

#include "engine/parameters/ParameterTable.h"
#include "workshops/ContourSampling.h"
#include "workshops/ModulationEditSession.h"
#include "workshops/ModulationSources.h"
#include "workshops/StarterLibrary.h"

#include <gtest/gtest.h>

namespace
{
using namespace modworktest;
using namespace vorn::param;

class ModulationEditSessionTest : public ::testing::Test
{
protected:
    VornProcessor processor;
    ModulationEditSession edits { processor };

    void edit (int parameter, float value)
    {
        edits.beginEdit();
        edits.setParameterInEdit (parameter, value);
        edits.commitEdit();
    }
};

// Each action is one undo step; a press without change records nothing and keeps redo; the
// history holds at most 24 steps.
TEST_F (ModulationEditSessionTest, ActionsAreStepsAndTheHistoryHoldsTwentyFour)
{
    edits.chooseSource (0);
    edit (lfoRate, 3.0f);
    edit (lfoRate, 4.0f);
    ASSERT_EQ (edits.undoSteps(), 2u);

    ASSERT_TRUE (edits.undo());
    EXPECT_NEAR (valueOf (processor, lfoRate), 3.0f, 1.0e-5f);
    EXPECT_EQ (edits.redoSteps(), 1u);

    edits.beginEdit(); // a press and release without a change
    edits.commitEdit();
    EXPECT_EQ (edits.redoSteps(), 1u);
    EXPECT_EQ (edits.undoSteps(), 1u);

    ASSERT_TRUE (edits.redo());
    EXPECT_NEAR (valueOf (processor, lfoRate), 4.0f, 1.0e-5f);

    for (int i = 0; i < 25; ++i)
        edit (lfo1Phase, 0.01f * (float) (i + 1));
    EXPECT_EQ (edits.undoSteps(), 24u);
    int undone = 0;
    while (edits.undo())
        ++undone;
    EXPECT_EQ (undone, 24);
    EXPECT_FLOAT_EQ (valueOf (processor, lfo1Phase), 0.01f) << "the first state is out of reach";
}

// Changes from elsewhere clear both lists at the next sync; automation of a parameter off the page
// does not.
TEST_F (ModulationEditSessionTest, ForeignChangesClearTheHistory)
{
    struct Case
    {
        const char* name;
        std::function<void (VornProcessor&)> change;
        bool clears;
    };
    const Case cases[] = {
        { "automation of lfo1Phase", [] (VornProcessor& p) { automate (p, lfo1Phase, 0.3f); }, true },
        { "automation off the page", [] (VornProcessor& p) { automate (p, lfo2Phase, 0.3f); }, false },
        { "table install of another slot", [] (VornProcessor& p) { p.installTable (vorn::StepTable {}, 3); }, true },
        { "a sound state loaded", [] (VornProcessor& p)
          {
              juce::MemoryBlock state;
              p.getPresetState (state);
              p.loadPresetState (state.getData(), (int) state.getSize());
          }, true },
    };

    float rate = 5.0f; // away from the default rate (2 Hz)
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        edits.chooseSource (0);
        edit (lfoRate, rate += 1.0f);
        edit (lfoRate, rate += 1.0f);
        edits.undo();
        ASSERT_EQ (edits.undoSteps(), 1u);
        ASSERT_EQ (edits.redoSteps(), 1u);

        c.change (processor);
        edits.syncHistory();
        EXPECT_EQ (edits.undoSteps() == 0, c.clears);
        EXPECT_EQ (edits.redoSteps() == 0, c.clears);
    }
}

// A change from elsewhere during an edit makes the commit clear the history instead of recording.
TEST_F (ModulationEditSessionTest, AForeignChangeDuringAnEditClearsAtItsCommit)
{
    edits.chooseSource (4);
    edit (modAttack, 0.5f);
    ASSERT_EQ (edits.undoSteps(), 1u);

    edits.beginEdit();
    edits.setParameterInEdit (modDecay, 1.0f);
    automate (processor, modSustain, 0.7f); // a page parameter moved outside the edit's gestures
    edits.commitEdit();
    EXPECT_EQ (edits.undoSteps(), 0u);

    edit (modAttack, 0.25f);
    edits.beginEdit();
    processor.installTable (vorn::StepTable {}, 0); // the revision moved
    edits.setParameterInEdit (modAttack, 0.75f);    // writes nothing into the changed sound
    EXPECT_FALSE (edits.isEditOpen());
    EXPECT_NEAR (valueOf (processor, modAttack), 0.25f, 1.0e-5f);
    EXPECT_EQ (edits.undoSteps(), 0u);
}

// The loop points stay 0.001 apart; values are clamped to the parameter's range.
TEST_F (ModulationEditSessionTest, LoopPointsStayApartAndValuesAreClamped)
{
    edits.chooseSource (4);
    edit (env1LoopEnd, 0.6f);
    edit (env1LoopStart, 0.9f);
    EXPECT_NEAR (valueOf (processor, env1LoopStart), 0.599f, 1.0e-5f);
    edit (env1LoopEnd, 0.1f);
    EXPECT_NEAR (valueOf (processor, env1LoopEnd), 0.6f, 1.0e-5f);

    edit (modAttack, 50.0f);
    EXPECT_NEAR (valueOf (processor, modAttack), 2.0f, 1.0e-5f);
    edit (modRelease, -3.0f);
    EXPECT_NEAR (valueOf (processor, modRelease), 0.005f, 1.0e-5f);
}

// Editing the drawing of an LFO with an enabled contour rewrites the contour from the table; one
// undo restores both. lfoRetrigger is undone with the page.
TEST_F (ModulationEditSessionTest, OneUndoRestoresTableAndContour)
{
    edits.chooseSource (1);
    auto contour = makeStarterSnapshot (1, 3).contour;
    processor.setContour (1, contour);
    edits.syncHistory();
    const auto before = edits.capturePageSnapshot();

    vorn::StepTable table {};
    table.fill (0.25f);
    table[31] = -0.5f;
    edits.beginEdit();
    edits.writeTableInEdit (table);
    edits.commitEdit();

    const auto rebuilt = processor.readContour (1);
    EXPECT_EQ (rebuilt.count, 33);
    EXPECT_FLOAT_EQ (rebuilt.points[32].y, 0.25f) << "the cycle closes (not one shot)";

    ASSERT_TRUE (edits.undo());
    EXPECT_TRUE (nearlyEqual (edits.capturePageSnapshot(), before));
    EXPECT_EQ (processor.readContour (1), contour);

    edit (lfoRetrigger, 1.0f);
    ASSERT_TRUE (edits.undo());
    EXPECT_NEAR (valueOf (processor, lfoRetrigger), 0.0f, 1.0e-5f);
}

// Every action leaves the host gestures balanced, each parameter begun once per edit.
TEST_F (ModulationEditSessionTest, GesturesAreOnePerParameterAndBalanced)
{
    GestureBalance gestures (processor);
    edits.chooseSource (3);
    edits.beginEdit();
    for (int i = 0; i < 5; ++i)
        edits.setParameterInEdit (seqGate1 + 2, 0.1f * (float) i);
    EXPECT_EQ (gestures.beginsOf (seqGate1 + 2), 1);
    EXPECT_FALSE (gestures.balanced());
    edits.commitEdit();
    EXPECT_TRUE (gestures.balanced());

    edits.undo();
    edits.redo();
    EXPECT_TRUE (gestures.balanced());

    edits.beginEdit();
    edits.setParameterInEdit (seqSwing, 0.3f);
    processor.installTable (vorn::StepTable {}, 0);
    edits.setParameterInEdit (seqSwing, 0.4f); // stale: commits
    EXPECT_TRUE (gestures.balanced());
}

// A preset of LFO 1 loads into LFO 3 as one step: parameters, contour and table; one undo restores.
TEST_F (ModulationEditSessionTest, APresetIsOneStepAndLoadsIntoAnotherLfo)
{
    edits.chooseSource (2);
    const auto before = edits.capturePageSnapshot();

    auto preset = makeStarterSnapshot (0, 2);
    preset.settings = { 7.5f, 0.0f, 3.0f, 0.25f };
    preset.drawing[4] = 0.125f; // the table is installed as it is, not rebuilt from the contour
    edits.applyPreset (preset);

    EXPECT_NEAR (valueOf (processor, lfo3Rate), 7.5f, 1.0e-5f);
    EXPECT_NEAR (valueOf (processor, lfo3Mode), 3.0f, 1.0e-5f);
    EXPECT_NEAR (valueOf (processor, lfo3Phase), 0.25f, 1.0e-5f);
    EXPECT_NEAR (valueOf (processor, lfoRate), vorn::parameterTable[lfoRate].defaultValue, 1.0e-5f);
    EXPECT_EQ (processor.readContour (2), preset.contour);
    EXPECT_EQ (readModulationTable (processor, 2), preset.drawing);
    EXPECT_EQ (edits.undoSteps(), 1u);

    ASSERT_TRUE (edits.undo());
    EXPECT_TRUE (nearlyEqual (edits.capturePageSnapshot(), before));
}
} // namespace
