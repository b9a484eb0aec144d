/*
 * Measures how closely one set of samples cancels against another and condenses many such results
 * into a worst case and two threshold counts.
 */
#include "NullResidual.h"

#include <cmath>
#include <limits>

namespace vorn::audition
{

double nullResidualDb (const std::vector<float>& reference, const std::vector<float>& other)
{
    // The frame count cancels out, so the ratio of summed squares stands in for the RMS ratio: an
    // energy ratio of 0.000001 is -60 dB.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (reference.size() != other.size())
        return infinity;
    double referenceEnergy = 0.0, differenceEnergy = 0.0;
    for (size_t i = 0; i < reference.size(); ++i)
    {
        const double difference = (double) other[i] - (double) reference[i];
        referenceEnergy += (double) reference[i] * (double) reference[i];
        differenceEnergy += difference * difference;
    }
    // Tested before the silent reference, so two silent or two empty renderings count as equal.
    if (differenceEnergy == 0.0)
        return -infinity;
    if (! (referenceEnergy > 0.0))
        return infinity;
    // A NaN on either side makes the difference NaN: report it as the worst.
    const double db = 10.0 * std::log10 (differenceEnergy / referenceEnergy);
    return std::isnan (db) ? infinity : db;
}

NullResidualSummary summariseNullResiduals (const std::vector<std::pair<int, double>>& residuals)
{
    NullResidualSummary s;
    int atOrBelowMinus80 = 0;
    for (const auto& [entry, db] : residuals)
    {
        // The first pair is taken whatever its value, since minus infinity would not exceed the
        // starting worst. On a tie the earlier entry stays.
        if (s.worstEntry < 0 || db > s.worstDb)
        {
            s.worstEntry = entry;
            s.worstDb = db;
        }
        if (db > -60.0)
            ++s.aboveMinus60;
        if (db <= -80.0)
            ++atOrBelowMinus80;
    }
    if (! residuals.empty())
        s.shareAtOrBelowMinus80 = (double) atOrBelowMinus80 / (double) residuals.size();
    return s;
}

} // namespace vorn::audition
