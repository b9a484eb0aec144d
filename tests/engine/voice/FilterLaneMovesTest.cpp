// The filter lanes' moves (FilterLaneMoves.h) at every level the processor offers against their portable
// forms: which voice's value lands in which lane, and back, from offsets that are not whole registers.
#include "engine/dsp/InstructionLevel.h"
#include "engine/dsp/lanes/KernelsByLevel.h"
#include "engine/dsp/lanes/Lanes.h"
#include "engine/voice/FilterLaneMoves.h"

#include <gtest/gtest.h>

#include <vector>

namespace filterLaneMovesTest
{
namespace
{
// One instruction level's moves as plain function pointers, so that the test can pick a level at
// run time.
struct MoveKernels
{
    // Gives the lane count n, which is also the number of voices the other three take and sizes
    // their buffers.
    int (*lanes)() noexcept;
    void (*transpose) (const double* const*, int, double*) noexcept;
    // Reads two neighbouring doubles per voice, splits them into the firsts and the seconds, and
    // writes each pair back through the last argument.
    void (*pairs) (const double* const*, double*, double*, double* const*) noexcept;
    void (*fourRows) (const float* const*, int, float*, float* const*) noexcept;
};

#undef VORN_LANE_KERNELS
// Cleared before it is set, since a macro may not be redefined with different text while an
// earlier definition stands.
#define VORN_LANE_KERNELS "tests/engine/voice/FilterLaneMovesKernels.inc"
#include "engine/dsp/lanes/ForEachLevel.inc"
#undef VORN_LANE_KERNELS

#if VORN_LANES_BUILT
 #define VORN_MOVE_KERNELS(ns) MoveKernels { ns::moveLanes, ns::runTranspose, ns::runPairs, ns::runFourRows }
// Listed from the lowest level to the highest; the test looks an entry up by its InstructionLevel.
const vorn::KernelsByLevel<MoveKernels> moves { { VORN_MOVE_KERNELS (atBaseline), VORN_MOVE_KERNELS (atAvx2),
                                                  VORN_MOVE_KERNELS (atAvx2Fma), VORN_MOVE_KERNELS (atAvx512) } };
 #undef VORN_MOVE_KERNELS
#endif
} // namespace

TEST (FilterLaneMovesTest, EachMoveGivesItsPortableForm)
{
#if VORN_LANES_BUILT
    // Stops at this processor's own level, because running a higher level's instructions would
    // fault.
    for (int level = 0; level <= (int) vorn::processorInstructionLevel; ++level)
    {
        const auto& m = moves[(vorn::InstructionLevel) level];
        const int n = m.lanes();
        SCOPED_TRACE (testing::Message() << "level " << level << ", " << n << " lanes");
        // An offset of 3 is no multiple of 2, 4 or 8. The furthest row read is start + n, by the
        // last voice's pair: row 11 with 8 lanes, so 16 rows are enough.
        constexpr int rows = 16, start = 3;
        // Voice k's row r holds 100 k + r (doubles) and 1000 k + r + 0.5 (floats).
        std::vector<std::vector<double>> doubles ((size_t) n, std::vector<double> (rows));
        std::vector<std::vector<float>> floats ((size_t) n, std::vector<float> (rows));
        std::vector<const double*> doubleVoices;
        std::vector<const float*> floatVoices;
        for (int k = 0; k < n; ++k)
        {
            for (int r = 0; r < rows; ++r)
            {
                // Each value tells its voice and row: voice 2's row 5 is 205 here and 2005.5 in
                // the floats. All are exactly representable, so the checks can ask for equality.
                doubles[(size_t) k][(size_t) r] = 100.0 * k + r;
                floats[(size_t) k][(size_t) r] = 1000.0f * (float) k + (float) r + 0.5f;
            }
            doubleVoices.push_back (doubles[(size_t) k].data());
            floatVoices.push_back (floats[(size_t) k].data());
        }

        // Row j of the result holds row start + j of every voice, one lane per voice. With 4
        // lanes, element 6 is j = 1, k = 2, so it must be voice 2's row 4, which is 204.
        std::vector<double> transposed ((size_t) (n * n));
        m.transpose (doubleVoices.data(), start, transposed.data());
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                EXPECT_EQ (transposed[(size_t) (j * n + k)], doubles[(size_t) k][(size_t) (start + j)]) << j << ", " << k;

        // Pairs {a, b} at rows start + k and start + k + 1 of voice k's doubles.
        std::vector<const double*> pairs;
        // The pair goes back into the middle two of four doubles, so the -1 at either end shows a
        // write that is too wide.
        std::vector<std::vector<double>> back ((size_t) n, std::vector<double> (4, -1.0));
        std::vector<double*> backPairs;
        for (int k = 0; k < n; ++k)
        {
            // The offset grows with k, so voice 2 gives rows 5 and 6 (205 and 206) and a move that
            // used one voice's offset for all would fail.
            pairs.push_back (doubles[(size_t) k].data() + start + k);
            backPairs.push_back (back[(size_t) k].data() + 1);
        }
        std::vector<double> firsts ((size_t) n), seconds ((size_t) n);
        m.pairs (pairs.data(), firsts.data(), seconds.data(), backPairs.data());
        for (int k = 0; k < n; ++k)
        {
            EXPECT_EQ (firsts[(size_t) k], pairs[(size_t) k][0]) << k;
            EXPECT_EQ (seconds[(size_t) k], pairs[(size_t) k][1]) << k;
            EXPECT_EQ (back[(size_t) k], (std::vector<double> { -1.0, pairs[(size_t) k][0], pairs[(size_t) k][1], -1.0 })) << k;
        }

        std::vector<float> fourRows ((size_t) (4 * n));
        std::vector<std::vector<float>> backFloats ((size_t) n, std::vector<float> (rows, -1.0f));
        std::vector<float*> backVoices;
        // Taken by reference, because the pointers must lead into backFloats itself.
        for (auto& v : backFloats)
            backVoices.push_back (v.data());
        m.fourRows (floatVoices.data(), start, fourRows.data(), backVoices.data());
        for (int k = 0; k < n; ++k)
        {
            for (int j = 0; j < 4; ++j)
                EXPECT_EQ (fourRows[(size_t) (j * n + k)], floats[(size_t) k][(size_t) (start + j)]) << j << ", " << k;
            // Goes over all 16 rows: 3 to 6 must come back as they were read, while 0 to 2 and 7
            // to 15 must still hold -1.
            for (int r = 0; r < rows; ++r)
                EXPECT_EQ (backFloats[(size_t) k][(size_t) r], r >= start && r < start + 4 ? floats[(size_t) k][(size_t) r] : -1.0f)
                    << k << ", " << r;
        }
    }
#else
    GTEST_SKIP() << "no lanes built here";
#endif
}
} // namespace filterLaneMovesTest
