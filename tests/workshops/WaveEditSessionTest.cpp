// The edit session of one wave source as a table: installs, undo and redo with the 24-step cap, and
// a source replaced behind the session, for an oscillator and a motion source.
#include "workshops/WaveEditSession.h"

#include "engine/VornProcessor.h"
#include "tests/workshops/WaveTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using wavetest::bankOf;
using wavetest::tableOf;

// The first three go through the session. A foreign edit installs on the processor directly, and a
// contour edit enables the breakpoint contour without touching the marked first value.
enum class Edit { install, undo, redo, foreign, contour };

// The first value of the source marks which install it holds: version n is n / 100, another writer's 0.5.
constexpr float foreignMark = 0.5f;

// Layers from 0 up are oscillators, read from their bank. Negative layers are motion sources,
// whose table index is -layer - 1, so -2 reads table 1 and -4 reads table 3.
float markOf (VornProcessor& p, int layer)
{
    return layer < 0 ? (*tableOf (p, -layer - 1))[0] : bankOf (p, layer)->frames[0][0];
}

// Copies the current source, changes its first value and installs the copy, through the session
// or, when that is null, straight on the processor as another writer would.
void writeMark (VornProcessor& p, WaveEditSession* session, int layer, float mark)
{
    if (layer < 0)
    {
        auto table = *tableOf (p, -layer - 1);
        table[0] = mark;
        session != nullptr ? session->install (table) : p.installTable (table, -layer - 1);
        return;
    }
    // The edit goes into a new bank, because the installed one is shared and must not change under
    // its other holders.
    auto bank = std::make_shared<vorn::Bank> (*bankOf (p, layer));
    bank->frames[0][0] = mark;
    // Mip levels are built from the frames, so they have to follow the changed value before the
    // bank is installed.
    bank->rebuildMipLevels (false);
    if (session != nullptr)
        session->install (std::move (bank));
    else
        p.installBank (layer, std::move (bank));
}

// Each row runs its edits on a new processor and session, then checks the history sizes, the two
// flags and the mark left in the source.
TEST (WaveEditSessionTest, TransitionsTable)
{
    using E = Edit;
    struct Row
    {
        const char* what;
        int layer;
        std::vector<Edit> edits;
        // Stored steps and the can flags are separate: after another writer's install one undo
        // step is still held, yet canUndo is false.
        size_t undoSteps, redoSteps;
        bool canUndo, canRedo;
        int version; // of the installs; 0 the source before them, -1 another writer's
    };

    // Thirty installs overrun the cap: 24 undo steps remain and the source reads version 30, a
    // mark of 0.3.
    std::vector<Edit> thirty (30, E::install);
    // Exactly fills the history, then undoes all of it, so the 24 steps move to the redo side and
    // the source is back at version 0.
    std::vector<Edit> fullThenUndone (24, E::install);
    fullThenUndone.insert (fullThenUndone.end(), 24, E::undo);

    const Row rows[] {
        { "nothing installed", 1, {}, 0, 0, false, false, 0 },
        { "nothing to undo", 1, { E::undo, E::redo }, 0, 0, false, false, 0 },
        { "an install is one undo step", 1, { E::install }, 1, 0, true, false, 1 },
        { "undo installs the step before", 1, { E::install, E::install, E::undo }, 1, 1, true, true, 1 },
        { "back to the start", 1, { E::install, E::install, E::undo, E::undo }, 0, 2, false, true, 0 },
        { "redo installs the undone step", 1, { E::install, E::install, E::undo, E::undo, E::redo }, 1, 1, true, true, 1 },
        { "an install drops the redo steps", 1, { E::install, E::install, E::undo, E::install }, 2, 0, true, false, 3 },
        { "the history keeps 24 steps", 1, thirty, 24, 0, true, false, 30 },
        { "undo and redo share the 24", 1, fullThenUndone, 0, 24, false, true, 0 },
        { "another writer's source refuses undo", 1, { E::install, E::foreign, E::undo }, 1, 0, false, false, -1 },
        { "the next install starts over", 1, { E::install, E::install, E::undo, E::foreign, E::install }, 1, 0, true, false, 3 },
        { "a motion source", -2, { E::install, E::install, E::undo }, 1, 1, true, true, 1 },
        { "a motion source replaced behind it", -4, { E::install, E::foreign, E::redo }, 1, 0, false, false, -1 },
        { "an LFO edited as breakpoints has no undo", -2, { E::install, E::contour, E::undo }, 1, 0, false, false, 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        VornProcessor p;
        const float original = markOf (p, row.layer);
        WaveEditSession session (p, row.layer);
        // Counts installs only and is not lowered by undo, so install, install, undo, install ends
        // at version 3 with the mark 0.03.
        int installs = 0;

        for (auto edit : row.edits)
        {
            switch (edit)
            {
                case E::install: writeMark (p, &session, row.layer, (float) ++installs / 100.0f); break;
                case E::undo: session.undo(); break;
                case E::redo: session.redo(); break;
                case E::foreign: writeMark (p, nullptr, row.layer, foreignMark); break;
                case E::contour:
                {
                    // Reading the contour first keeps its points and changes only the flag. The
                    // index is valid for motion sources only, so rows with this edit need a
                    // negative layer.
                    auto contour = p.readContour (-row.layer - 1);
                    contour.enabled = true;
                    p.setContour (-row.layer - 1, contour);
                    break;
                }
            }
        }

        EXPECT_EQ (session.undoSteps().size(), row.undoSteps);
        EXPECT_EQ (session.redoSteps().size(), row.redoSteps);
        EXPECT_EQ (session.canUndo(), row.canUndo);
        EXPECT_EQ (session.canRedo(), row.canRedo);
        // Uses the same division as the install case, so the exact comparison holds. A row must
        // stay below 50 installs, since version 50 would equal the foreign mark of 0.5.
        const float expected = row.version < 0 ? foreignMark : row.version == 0 ? original : (float) row.version / 100.0f;
        EXPECT_EQ (markOf (p, row.layer), expected);
    }
}

// Parameter 0 is 0.25 at the install and 1.0 when undo is called. Undo must bring back the first
// value and redo the second, so the two have to differ for the test to tell them apart.
TEST (WaveEditSessionTest, UndoRestoresTheScanValueOfTheStep)
{
    VornProcessor p;
    WaveEditSession session (p, 0);
    wavetest::setPlain (p, 0, 0.25f);
    writeMark (p, &session, 0, 0.01f);
    wavetest::setPlain (p, 0, 1.0f);
    ASSERT_TRUE (session.undo());
    EXPECT_FLOAT_EQ (p.rawParameters[0]->load(), 0.25f);
    ASSERT_TRUE (session.redo());
    EXPECT_FLOAT_EQ (p.rawParameters[0]->load(), 1.0f);
}

} // namespace
