/*
 * Builds seven-frame banks from a table of shape families. Even-numbered frames are sampled from
 * the wave shapes and cleaned first; the frames between them then mix their two neighbours with a
 * contour, and a second rebuild completes the levels. Each family serves two variants, the odd one
 * using a reordered, shifted set of shapes and a displaced contour.
 */
#include "engine/banks/BuiltInBanks.h"

#include "engine/banks/BuiltInShapes.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

namespace
{
constexpr int proceduralFrames = 7;
constexpr int numFamilies = 48;

// The wave shapes of frames 0, 2, 4 and 6 of each family.
constexpr int proceduralFamilyShapes[numFamilies][4] = {
    { 0, 1, 6, 9 }, { 0, 9, 5, 4 }, { 1, 6, 3, 6 }, { 0, 4, 5, 2 }, { 6, 9, 1, 0 }, { 3, 2, 0, 9 },
    { 0, 1, 7, 9 }, { 6, 0, 4, 3 }, { 9, 7, 1, 0 }, { 2, 5, 1, 7 }, { 9, 6, 4, 1 }, { 0, 3, 5, 8 },
    { 1, 9, 0, 6 }, { 8, 7, 0, 1 }, { 0, 8, 5, 9 }, { 6, 4, 9, 0 }, { 4, 1, 2, 6 }, { 7, 6, 8, 1 },
    { 0, 8, 1, 8 }, { 7, 8, 0, 9 }, { 9, 0, 8, 6 }, { 1, 8, 6, 7 }, { 8, 6, 7, 0 }, { 6, 0, 8, 9 },
    { 1, 5, 4, 2 }, { 9, 1, 6, 0 }, { 2, 4, 7, 3 }, { 7, 8, 6, 9 }, { 6, 0, 3, 9 }, { 5, 3, 4, 1 },
    { 0, 1, 9, 6 }, { 6, 8, 9, 1 }, { 8, 0, 7, 1 }, { 9, 4, 1, 6 }, { 1, 6, 2, 8 }, { 7, 9, 6, 0 },
    { 0, 7, 3, 8 }, { 4, 5, 3, 0 }, { 9, 1, 6, 4 }, { 7, 8, 2, 1 }, { 6, 0, 3, 8 }, { 2, 4, 0, 9 },
    { 7, 0, 5, 8 }, { 8, 7, 9, 2 }, { 3, 8, 4, 7 }, { 2, 9, 1, 7 }, { 6, 9, 7, 5 }, { 8, 5, 7, 0 },
};

// Eight-point cyclic contours that colour the in-between frames (row = family mod 6).
constexpr float proceduralContours[6][8] = {
    { 0.0f, 0.7f, -0.2f, 0.9f, 0.0f, -0.8f, 0.3f, -0.6f },
    { -0.8f, -0.4f, 0.9f, 0.2f, -0.1f, 0.6f, -0.7f, 0.0f },
    { 0.0f, 0.9f, 0.9f, -0.6f, 0.1f, 0.1f, -0.9f, -0.2f },
    { 0.5f, -0.8f, 0.2f, 0.8f, -0.4f, 0.7f, -0.1f, -0.6f },
    { 0.0f, 0.2f, 0.9f, 0.3f, -0.7f, -0.2f, -0.9f, 0.4f },
    { -0.3f, 0.8f, -0.6f, 0.4f, 0.9f, -0.8f, 0.1f, -0.2f },
};

double contourValue (const float (&c)[8], double t) noexcept
{
    // Linear interpolation between eight points: t = 0.1875 gives u = 1.5, so the first contour
    // yields halfway between 0.7 and -0.2, which is 0.25.
    const double u = 8.0 * t;
    const int idx = std::clamp ((int) std::floor (u), 0, 7);
    const double frac = u - idx;
    // The modulo joins the last point to the first, so the contour closes without a jump.
    return (double) c[idx] + ((double) c[(idx + 1) % 8] - (double) c[idx]) * frac;
}
} // namespace

std::shared_ptr<Bank> makeProceduralBank (int variant)
{
    // Two neighbouring variants share a family: 6 and 7 both give 3. The clamp keeps the table
    // index valid for variants out of range.
    const int family = std::clamp (variant / 2, 0, numFamilies - 1);
    const bool odd = (variant % 2) != 0;
    const auto& shapes = proceduralFamilyShapes[family];

    auto bank = std::make_shared<Bank>();
    bank->frameCount = proceduralFrames;

    for (int n = 0; n < 4; ++n)
    {
        // Odd variants read the row backwards and shift each shape, modulo 10. For variant 7, row
        // { 0, 4, 5, 2 } with shift 4 becomes 6, 9, 8, 4.
        const int shape = odd ? (family % 6 + 1 + shapes[3 - n]) % 10 : shapes[n];
        auto& frame = bank->frames[(size_t) (2 * n)];
        for (int j = 0; j < Bank::frameSize; ++j)
            frame[(size_t) j] = shapeValue (shape, (double) j / Bank::frameSize, false);
    }

    // Needed before mixing, because it removes each shape's mean in place. A 25% pulse of 1 and -1
    // becomes 1 and -1/3; without this the in-between frames would blend the raw offsets.
    bank->rebuildMipLevels (true);

    const auto& contour = proceduralContours[family % 6];
    for (int m = 0; m < 3; ++m)
    {
        const auto& left = bank->frames[(size_t) (2 * m)];
        const auto& right = bank->frames[(size_t) (2 * m + 2)];
        auto& between = bank->frames[(size_t) (2 * m + 1)];
        for (int j = 0; j < Bank::frameSize; ++j)
        {
            // An eighth of a cycle is exactly one contour point. The sum stays below 1.125, so
            // subtracting 1 once is enough to wrap it.
            double t = (double) j / Bank::frameSize + (odd ? 0.125 : 0.0);
            if (t >= 1.0)
                t -= 1.0;
            // The weights 0.28 and 0.72 add up to 1, so the mix stays within -1 to 1 when its
            // inputs do.
            between[(size_t) j] = (float) (0.28 * contourValue (contour, t)
                                           + ((double) left[(size_t) j] + (double) right[(size_t) j]) * 0.5 * 0.72);
        }
    }

    // Gives the in-between frames their levels, which the first rebuild could only make from
    // silence.
    bank->rebuildMipLevels (true);
    return bank;
}

} // namespace vorn
