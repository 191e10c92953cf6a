/*
 * Chooses which candidate rectangle the focus moves to in a given direction. The first pass drops
 * candidates that do not lie that way or stand too far aside, and keeps the smallest weighted
 * distance. If none remains and wrapping is allowed, a second pass scores all candidates from a
 * line just beyond the opposite end of the group, using the extremes the first pass gathered.
 * Distances run in 64 bits because differences of 32-bit coordinates can exceed 32 bits.
 */
#include "FocusSearch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "tvn/gui/GuiNode.h"

namespace tvn::gui {

namespace {

// Accepts the two edges in either order. The half is dropped towards zero: 10 and 15 give 12.5,
// hence 12.
std::int32_t centreOf(std::int32_t low, std::int32_t high)
{
    const std::int64_t span = std::llabs(static_cast<std::int64_t>(high) - low);
    return static_cast<std::int32_t>(static_cast<double>(std::min(low, high)) + static_cast<double>(span) * 0.5);
}

// Any term this large already puts the score beyond INT_MAX, where no
// candidate can win; capping it keeps the 64-bit sum of two squares exact
// enough and free of overflow for nodes scrolled far off screen.
constexpr std::int64_t kTermCap = std::int64_t{1} << 31;

std::int64_t capped(std::int64_t term)
{
    return std::clamp(term, -kTermCap, kTermCap);
}

// The travel weight: the axis across the direction of travel counts 2.5 times.
std::int64_t weighted(std::int64_t difference)
{
    return capped(static_cast<std::int64_t>(2.5 * static_cast<double>(difference)));
}

// The root is cut to a whole number, so nearly equal distances can tie.
std::int64_t distance(std::int64_t a, std::int64_t b)
{
    a = capped(a);
    b = capped(b);
    const std::int64_t sum = a * a + b * b;
    return static_cast<std::int64_t>(std::sqrt(static_cast<float>(sum)));
}

bool isVertical(FocusDirection direction)
{
    return direction == FocusDirection::Up || direction == FocusDirection::Down;
}

// Vertically, a candidate overlapping `from` still qualifies when its centre lies further along.
// Horizontally only the left edges are compared, and equal ones do not qualify.
bool qualifies(FocusDirection direction, const FocusRect& from, std::int32_t cy, const FocusRect& to, std::int32_t qy)
{
    switch (direction) {
    case FocusDirection::Down:
        return to.top >= from.bottom || qy > cy;
    case FocusDirection::Up:
        return to.bottom <= from.top || qy < cy;
    case FocusDirection::Left:
        return to.left < from.left;
    case FocusDirection::Right:
        return to.left > from.left;
    }
    return false;
}

// Vertical travel rejects a candidate only when both its left edge and its centre are further
// aside than it is away: 50 down with left edges 80 apart but centres 30 apart stays in.
// Horizontal travel tests the left edge alone, and an exact diagonal passes.
bool outsideCone(FocusDirection direction, std::int64_t across, std::int64_t along, std::int64_t centreAcross)
{
    // `across` is the left-edge difference, `along` the vertical centre
    // difference, `centreAcross` the horizontal centre difference.
    if (isVertical(direction)) {
        return std::llabs(along) < std::llabs(across) && std::llabs(along) < std::llabs(centreAcross);
    }
    return std::llabs(along) > std::llabs(across);
}

// Going down, a candidate 40 below and 20 aside scores sqrt(50² + 40²), cut to 64, and loses to
// one 60 straight below.
std::int64_t firstPassScore(FocusDirection direction, std::int64_t dx, std::int64_t dy)
{
    return isVertical(direction) ? distance(weighted(dx), dy) : distance(dx, weighted(dy));
}

// Starts inverted, so the first recorded rectangle sets all four values.
struct Extremes {
    std::int32_t smallestTop = INT_MAX;
    std::int32_t largestBottom = INT_MIN;
    std::int32_t largestRight = INT_MIN;
    std::int32_t smallestLeft = INT_MAX;

    void record(const FocusRect& rect)
    {
        smallestTop = std::min(smallestTop, rect.top);
        largestBottom = std::max(largestBottom, rect.bottom);
        largestRight = std::max(largestRight, rect.right);
        smallestLeft = std::min(smallestLeft, rect.left);
    }
};

// The start line lies 10 units outside the group. Going down with a smallest top of 100, centres
// at 120 and 220 give terms of -30 and -130, so with equal left edges the upper one wins. The
// weighted term favours the current column or row.
std::int64_t wrapScore(FocusDirection direction, const Extremes& far, const FocusRect& from, std::int32_t cy,
                       const FocusRect& to)
{
    const std::int64_t dx = static_cast<std::int64_t>(from.left) - to.left;
    const std::int64_t dy = static_cast<std::int64_t>(cy) - to.centreY();
    switch (direction) {
    case FocusDirection::Down:
        return distance(static_cast<std::int64_t>(far.smallestTop) - to.centreY() - 10, weighted(dx));
    case FocusDirection::Up:
        return distance(static_cast<std::int64_t>(far.largestBottom) - to.centreY() + 10, weighted(dx));
    case FocusDirection::Left:
        return distance(static_cast<std::int64_t>(far.largestRight) - to.left + 10, weighted(dy));
    case FocusDirection::Right:
        return distance(static_cast<std::int64_t>(far.smallestLeft) - to.left - 10, weighted(dy));
    }
    return INT_MAX;
}

} // namespace

std::int32_t FocusRect::centreX() const
{
    return centreOf(left, right);
}

std::int32_t FocusRect::centreY() const
{
    return centreOf(top, bottom);
}

bool FocusRect::contains(const FocusRect& inner) const
{
    return left <= inner.left && inner.right <= right && top <= inner.top && inner.bottom <= bottom;
}

// Reads only translation and scale from the matrix, so rotation is not reflected. Position and
// scaled size are truncated separately: x 10.6 and width 30.75 give left 10, right 40.
FocusRect getScreenRect(const GuiNode& node)
{
    const auto& m = node.getWorldMatrix().m;
    const auto& size = node.getSize();
    FocusRect rect;
    rect.left = static_cast<std::int32_t>(m[12]);
    rect.top = static_cast<std::int32_t>(m[13]);
    rect.right = rect.left + static_cast<std::int32_t>(m[0] * size[0]);
    rect.bottom = rect.top + static_cast<std::int32_t>(m[5] * size[1]);
    return rect;
}

// For another widget, hiding the target's left edge at its centre height is enough: a cover from x
// 0 to 50 covers a target from 40 to 140. A cover flush with that left edge must contain the whole
// target.
bool coversRect(const FocusRect& cover, const FocusRect& target, bool otherWidget)
{
    if (otherWidget) {
        const std::int32_t cy = target.centreY();
        if (cover.left < target.left && target.left < cover.right && cover.left < target.right && cover.top < cy &&
            cy < cover.bottom) {
            return true;
        }
    }
    return cover.contains(target);
}

std::int32_t findNearestInDirection(FocusDirection direction, const FocusRect& from,
                                    std::span<const FocusRect> candidates, bool allowWrap)
{
    const std::int32_t cx = from.centreX();
    const std::int32_t cy = from.centreY();
    std::int64_t best = INT_MAX;
    std::int32_t result = -1;
    Extremes far;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const FocusRect& to = candidates[i];
        // Recorded before the filters, since wrapping needs the extent of all candidates.
        far.record(to);
        const std::int32_t qy = to.centreY();
        if (!qualifies(direction, from, cy, to, qy)) {
            continue;
        }
        const std::int64_t dx = static_cast<std::int64_t>(from.left) - to.left;
        const std::int64_t dy = static_cast<std::int64_t>(cy) - qy;
        if (outsideCone(direction, dx, dy, static_cast<std::int64_t>(cx) - to.centreX())) {
            continue;
        }
        const std::int64_t score = firstPassScore(direction, dx, dy);
        // Strictly smaller, so the earliest candidate wins a tie.
        if (score < best) {
            best = score;
            result = static_cast<std::int32_t>(i);
        }
    }
    if (result >= 0 || !allowWrap) {
        return result;
    }
    // `best` is still INT_MAX here, as no candidate was accepted. The direction and cone tests are
    // not repeated, so a candidate equal to `from` can win; an empty span still gives -1.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::int64_t score = wrapScore(direction, far, from, cy, candidates[i]);
        if (score < best) {
            best = score;
            result = static_cast<std::int32_t>(i);
        }
    }
    return result;
}

} // namespace tvn::gui
