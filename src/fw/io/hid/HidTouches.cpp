/*
 * Keeps the active touch points in parallel x and y arrays, of which the first count entries are
 * in use. Points have no identifier, so moves and removals act on the entry nearest to the given
 * position.
 */
#include "dravel/fw/io/hid/HidEvent.h"

#include <limits>

namespace dravel::fw::io::hid {
namespace {

// Defined for every pair of int32 points: each square fits 64 unsigned bits;
// their sum saturates, which only points far outside any window reach.
uint64_t squaredDistance(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    // Widened before subtracting, since the largest int32 gap, 4294967295, does not fit in int32.
    const uint64_t dx = ax > bx ? uint64_t(int64_t(ax) - bx) : uint64_t(int64_t(bx) - ax);
    const uint64_t dy = ay > by ? uint64_t(int64_t(ay) - by) : uint64_t(int64_t(by) - ay);
    const uint64_t sx = dx * dx;
    const uint64_t sy = dy * dy;
    return sx > std::numeric_limits<uint64_t>::max() - sy ? std::numeric_limits<uint64_t>::max() : sx + sy;
}

} // namespace

void HidTouches::append(int32_t px, int32_t py)
{
    if (count >= kMax) {
        return;
    }
    x[count] = px;
    y[count] = py;
    ++count;
}

int HidTouches::nearest(int32_t px, int32_t py) const
{
    int best = -1;
    uint64_t bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        const uint64_t distance = squaredDistance(x[i], y[i], px, py);
        // The strict comparison lets the earlier entry win a tie.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void HidTouches::removeNearest(int32_t px, int32_t py)
{
    const int index = nearest(px, py);
    if (index < 0) {
        return;
    }
    // Closing the gap by shifting keeps the remaining touches in order of arrival.
    for (int i = index; i + 1 < count; ++i) {
        x[i] = x[i + 1];
        y[i] = y[i + 1];
    }
    --count;
}

void HidTouches::moveNearest(int32_t px, int32_t py)
{
    // With no touch active, slot 0 is written but count stays 0.
    const int index = nearest(px, py);
    x[index < 0 ? 0 : index] = px;
    y[index < 0 ? 0 : index] = py;
}

} // namespace dravel::fw::io::hid
