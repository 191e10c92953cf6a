#pragma once
// The keyboard device of the engine Input: a locked event queue that the
// window's key entry point fills from any thread, and per-key state bytes
// that the once-per-frame update derives from the queued events.
#include <array>
#include <cstdint>
#include <mutex>

#include "dravel/fw/input/RepeatTimer.h"

namespace dravel::fw::input {

class KeyboardDevice {
public:
    static constexpr int kKeyCount = 96;
    static constexpr int kQueueCapacity = 32;
    // One slot stays free, so at most 31 events are pending.
    static constexpr int kMaxPending = kQueueCapacity - 1;

    // State bits of one key.
    static constexpr uint8_t kHeld = 0x01;
    static constexpr uint8_t kPressed = 0x02;
    static constexpr uint8_t kReleased = 0x04;
    static constexpr uint8_t kRepeat = 0x08;
    // The key has seen an event and is being tracked.
    static constexpr uint8_t kTracked = 0x80;

    // Queues one key event (code 1-95). False when the code is outside that
    // range or 31 events are already pending; the event is then dropped.
    bool queueKey(uint8_t code, bool pressed);

    // Drains the queue, applies the events in order and runs the repeat
    // timers of the held keys. Once per frame, main thread.
    void update(float dt);
    // Clears the one-frame pressed and released bits and inputSeen.
    void endFrame();
    // Drops the pending events and forgets every key; repeat delays and
    // intervals are kept.
    void clearInput();

    // 0 for codes outside 0-95.
    uint8_t state(int code) const;
    uint8_t frameState(int code) const;
    // An event was drained or a repeat fired in the current frame.
    bool inputSeen() const { return inputSeen_; }
    // inputSeen as the last update left it.
    bool inputSeenLast() const { return inputSeenLast_; }

private:
    struct KeyEvent {
        uint8_t code = 0;
        int32_t pressed = 0;
    };

    void applyEvent(const KeyEvent& event);

    std::mutex lock_;
    uint16_t head_ = 0;
    uint16_t tail_ = 0;
    uint16_t pending_ = 0;
    std::array<KeyEvent, kQueueCapacity> events_{};
    std::array<uint8_t, kKeyCount> frameState_{};
    std::array<uint8_t, kKeyCount> state_{};
    // The key's state before the last event that touched it (no kTracked).
    std::array<uint8_t, kKeyCount> lastState_{};
    std::array<RepeatTimer, kKeyCount> repeat_{};
    bool inputSeenLast_ = false;
    bool inputSeen_ = false;
};

} // namespace dravel::fw::input
