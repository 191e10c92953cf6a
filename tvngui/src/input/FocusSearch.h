#pragma once
// The geometry of pad navigation: node screen rectangles, the cover test and
// the directional nearest-node search with its wrap-around pass. Pure
// functions over rectangles, so the focus manager only gathers candidates
// and maps the chosen index back to its node.
#include <cstdint>
#include <span>

namespace tvn::gui {

class GuiNode;

struct FocusRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t centreX() const;
    std::int32_t centreY() const;
    // On all four sides, equality allowed.
    bool contains(const FocusRect& inner) const;
};

// From the world matrix's translation (elements 12, 13) and scale (0, 5)
// times the node's size; every conversion truncates, rotation is ignored.
FocusRect getScreenRect(const GuiNode& node);

// Whether `cover` hides `target`: it contains it, or, when the two belong to
// different widgets, the target's left edge and vertical centre lie strictly
// inside it. The caller has checked priority and visibility.
bool coversRect(const FocusRect& cover, const FocusRect& target, bool otherWidget);

enum class FocusDirection : std::uint8_t { Up, Down, Left, Right };

// The index into `candidates` of the nearest rectangle from `from` in
// `direction`, or -1. The candidates are already filtered (focus targets
// only, the current node left out) and in priority order: only a strictly
// better score replaces the choice, so the earlier of two equals wins. With
// `allowWrap`, an empty first pass is followed by a pass from beyond the far
// side of all candidates.
std::int32_t findNearestInDirection(FocusDirection direction, const FocusRect& from,
                                    std::span<const FocusRect> candidates, bool allowWrap);

} // namespace tvn::gui
