#pragma once
// What the root frame's GUI input hand-over reads of the engine input object
// each update, and the helpers it works with.
#include <array>
#include <optional>
#include <vector>

#include "fw/frame/GuiInputQueue.h"

namespace dravel::fw::frame {

// GUI device kinds handed to the GUI system: 1 pad (refined by the pad to 2
// to 6 before hand-over), 7 mouse and keyboard.
constexpr int kGuiDeviceKindPad = 1;
constexpr int kGuiDeviceKindMouse = 7;

struct GuiHandOverInput {
    // False when there is no input object: no navigation, no device kind.
    bool present = false;
    // The input's digital state: held, trigger, release, repeat and long-press
    // action bits, then the left and right stick in hundredths.
    std::array<int, 9> navigation{};
    // The kind the input object reports (1 pad, 7 mouse and keyboard).
    int deviceKind = 0;
    // The pad drives the drawn cursor.
    bool padControlsCursor = false;
    // Left stick in hundredths (-100 to 100).
    int stickX = 0;
    int stickY = 0;
    // The current pad's type (the saved pad layout selects it).
    int padType = 3;
};

// The first point of `kind`, searching the events in order and each event's
// points in order.
std::optional<GuiInputPoint> findPointOfKind(const std::vector<GuiInputEvent>& events, int kind);

// The GUI device kind (2 to 6) for a pad of `padType`; 6 replaces 4 and 5
// when the alternative glyphs are chosen.
int padGuiDeviceKind(int padType, bool alternativeGlyphs);

} // namespace dravel::fw::frame
