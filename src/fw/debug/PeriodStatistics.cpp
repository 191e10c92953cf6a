/*
 * Collects samples over a period and, when the next one would reach its end, copies the running
 * figures to the last-period fields.
 */
#include "dravel/fw/debug/PeriodStatistics.h"

namespace dravel::fw::debug {

void PeriodStatistics::add(double dt, double value)
{
    // The sample that reaches the end belongs to the new period: with period 1.0, elapsed 0.9 and
    // dt 0.2, lastElapsed is 0.9 and elapsed restarts at 0.2. A period of 0 or less never closes.
    if (period > 0.0 && elapsed + dt >= period) {
        lastCount = count;
        lastMin = min;
        lastMax = max;
        lastSum = sum;
        lastElapsed = elapsed;
        ++periods;
        elapsed = dt;
        count = 1;
        min = value;
        max = value;
        sum = value;
        started = false;
        return;
    }
    ++count;
    elapsed += dt;
    if (!started) {
        sum = value;
        min = value;
        max = value;
        started = true;
        return;
    }
    if (value < min) {
        min = value;
    }
    if (value > max) {
        max = value;
    }
    sum += value;
}

} // namespace dravel::fw::debug
