#pragma once
// The root frame's queue of input events for the GUI: pointer, wheel, key and
// character events that no listener or sub-frame consumed. Filled from the
// input dispatch (any thread may post), emptied once per update by the GUI
// hand-over.
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace dravel::fw::frame {

// One point of a GUI input event. Kinds: 1 touch begin, 2 touch end (0 when
// something handled it), 4 touch move, 5 touch cancel, 7 cursor move, 8
// wheel, 9 key down, 10 key up, 11 character.
struct GuiInputPoint {
    int32_t x = 0;
    int32_t y = 0;
    int32_t value = 0;
    int32_t kind = 0;
};

struct GuiInputEvent {
    static constexpr int kMaxPoints = 3;
    int32_t count = 0;
    int32_t reserved = 0;
    std::array<GuiInputPoint, kMaxPoints> points{};
};

class GuiInputQueue {
public:
    static constexpr int kCapacity = 8;

    // Appends the event; dropped (false) when seven are already waiting.
    bool post(const GuiInputEvent& event);
    // Removes every waiting event, oldest first.
    std::vector<GuiInputEvent> takeAll();

private:
    std::mutex mutex_;
    std::array<GuiInputEvent, kCapacity> events_{};
    int head_ = 0;
    int tail_ = 0;
};

} // namespace dravel::fw::frame
