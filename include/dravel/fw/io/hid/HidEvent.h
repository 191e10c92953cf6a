#pragma once
// One entry of the HID event queue and the table of touches that are down.
#include <cstdint>

namespace dravel::fw::io::hid {

// Room for the most points a touch event carries; the mouse producers make
// one or two.
inline constexpr int kHidMaxPoints = 3;

enum class HidEventKind : int32_t {
    Consumed = 0, // folded into an earlier event by the dispatch
    TouchBegin = 1,
    TouchEnd = 2,
    TouchMove = 3,
    TouchCancel = 4,
    CursorMove = 5,
    Scroll = 6,
    CursorEnter = 7,
    CursorLeave = 8,
    KeyDown = 9,
    KeyUp = 10,
    Char = 11,
    MiddleDown = 12,
    MiddleUp = 13,
};

// Mouse codes of the button events (0 for a real touch).
enum HidMouseCode : int32_t {
    kMouseLeftDown = 1,
    kMouseLeftUp = 2,
    kMouseRightDown = 4,
    kMouseRightUp = 8,
    kMouseMiddleDown = 16,
    kMouseMiddleUp = 32,
};

// Bits of the held-button set.
enum HidButtonBit : int32_t {
    kButtonLeft = 1 << 0,
    kButtonRight = 1 << 1,
    kButtonMiddle = 1 << 2,
};

// Fields a kind does not use stay zero.
struct HidEvent {
    HidEventKind kind = HidEventKind::Consumed;
    int32_t count = 0;
    int32_t x[kHidMaxPoints] = {};
    int32_t y[kHidMaxPoints] = {};
    float delta = 0.0f;    // Scroll
    int32_t buttons = 0;   // CursorMove: buttons held when it was pushed
    int32_t key = 0;       // KeyDown, KeyUp: window-system key code
    int32_t modifiers = 0; // KeyDown, KeyUp: window-system modifier bits
    int32_t character = 0; // Char
    int32_t mouseCode = 0; // TouchBegin, TouchEnd, MiddleDown, MiddleUp

    void addPoint(int32_t px, int32_t py)
    {
        x[count] = px;
        y[count] = py;
        ++count;
    }
};

// The touches currently down, kept by the dispatch. Points beyond the third
// are delivered to listeners but not recorded.
struct HidTouches {
    static constexpr int kMax = 3;
    int32_t count = 0;
    int32_t x[kMax] = {};
    int32_t y[kMax] = {};

    // Records a new touch while fewer than kMax are down.
    void append(int32_t px, int32_t py);
    // Removes the touch nearest to (px, py); the later ones move down.
    void removeNearest(int32_t px, int32_t py);
    // The touch nearest to (px, py) takes that position; with none down the
    // first entry is overwritten and count stays 0.
    void moveNearest(int32_t px, int32_t py);
    // Index of the touch nearest to (px, py) by integer squared distance, the
    // lower index on ties; -1 with none down.
    int nearest(int32_t px, int32_t py) const;
    void clear() { count = 0; }
};

} // namespace dravel::fw::io::hid
