#pragma once
// The engine's HID and vibration system. Only its command queue is real here:
// the window callbacks post cursor-enter, cursor-leave and character events
// into it and the root frame drains it in its update.
// Stand-in: the vibration worker, the vibration table and the HID listener
// registration plug in here with the input and pads work.
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

namespace dravel::fw::input {

class VibrationManager {
public:
    static constexpr int kCapacity = 64;
    // One slot stays free, so at most 63 commands are pending.
    static constexpr int kMaxPending = kCapacity - 1;
    static constexpr int kWords = 9;

    enum Kind : uint64_t {
        kCursorEntered = 7,
        kCursorLeft = 8,
        kCharacter = 11,
    };

    // Nine 64-bit words: the kind first, an event's value in the eighth.
    using Command = std::array<uint64_t, kWords>;

    // Makes the process-wide instance when there is none.
    static VibrationManager& create();
    // The instance, or null before create / after release.
    static VibrationManager* instance();
    static void release();

    // Appends {kind, 0…, value, 0}; false (nothing queued) when 63 commands
    // are already pending.
    bool postEvent(uint64_t kind, uint64_t value);
    // Removes and returns the oldest command.
    std::optional<Command> pop();
    int pending() const;

private:
    mutable std::mutex mutex_;
    std::array<Command, kCapacity> entries_{};
    int head_ = 0;
    int tail_ = 0;
    int count_ = 0;
};

} // namespace dravel::fw::input
