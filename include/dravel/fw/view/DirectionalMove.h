#pragma once
// The move a pad direction asks for: its command type, the view event it
// raises and its unit vector on screen (y downwards).
#include <array>

#include "dravel/fw/view/ViewTypes.h"

namespace dravel::fw::view {

using DirectionVector = std::array<float, 2>;

// Left (-1, 0), right (1, 0), up (0, -1), down (0, 1).
extern const DirectionVector kDirectionVectors[4];

struct DirectionalMove {
    CommandType commandType = CommandType::None;
    ViewEvent viewEvent = ViewEvent::None;
    // One of kDirectionVectors, or null when no direction is pressed.
    const DirectionVector* direction = nullptr;
    // The direction is held and repeating, not newly pressed.
    bool repeated = false;
};

// A newly pressed direction (mask2) wins over a repeating one (mask4); within
// each, left, right, up, down.
DirectionalMove makeDirectionalMove(const FvInputValue& input);

} // namespace dravel::fw::view
