/*
 * Turns key events into per-key held, pressed, released and repeat bits. queueKey puts events into
 * a ring buffer under a lock, and update drains it, applies the events in order, steps the repeat
 * timers and takes a snapshot. endFrame then drops the press and release bits, so it belongs after
 * the readers of state() and before the next update; frameState() still gives the snapshot after
 * it.
 */
#include "dravel/fw/input/KeyboardDevice.h"

namespace dravel::fw::input {

bool KeyboardDevice::queueKey(uint8_t code, bool pressed)
{
    // The update indexes the state arrays by code.
    if (code == 0 || code >= kKeyCount) {
        return false;
    }
    std::lock_guard<std::mutex> guard(lock_);
    // A full queue drops the new event. kMaxPending must not exceed kQueueCapacity, the size of
    // the ring and of the array update drains into.
    if (pending_ >= kMaxPending) {
        return false;
    }
    events_[tail_] = KeyEvent{code, pressed ? 1 : 0};
    tail_ = static_cast<uint16_t>((tail_ + 1) % kQueueCapacity);
    ++pending_;
    return true;
}

// A press of a key already held sets no new press bit. A press and release in one update leave
// both bits set, so a short tap is not lost.
void KeyboardDevice::applyEvent(const KeyEvent& event)
{
    uint8_t& state = state_[event.code];
    lastState_[event.code] = static_cast<uint8_t>(state & ~kTracked);
    state |= kTracked;
    if (event.pressed != 0) {
        if ((state & kHeld) == 0) {
            state |= kPressed;
        }
        state |= kHeld;
    } else if ((state & kHeld) != 0) {
        state = static_cast<uint8_t>((state & ~kHeld) | kReleased);
    }
}

void KeyboardDevice::update(float dt)
{
    // Move the events out first so the lock is not held while applying them.
    std::array<KeyEvent, kQueueCapacity> drained;
    int count = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        while (pending_ > 0) {
            drained[count++] = events_[head_];
            head_ = static_cast<uint16_t>((head_ + 1) % kQueueCapacity);
            --pending_;
        }
    }
    inputSeen_ = count > 0;
    for (int i = 0; i < count; ++i) {
        applyEvent(drained[i]);
    }

    for (int code = 0; code < kKeyCount; ++code) {
        uint8_t& state = state_[code];
        if ((state & kTracked) != 0) {
            if ((state & kHeld) != 0) {
                const bool newPress = (lastState_[code] & kHeld) == 0;
                if (newPress) {
                    // Records the key as held, so the next update no longer takes it for a new
                    // press.
                    lastState_[code] = static_cast<uint8_t>(state & ~kTracked);
                }
                if (repeat_[code].step(newPress, dt)) {
                    state |= kRepeat;
                    inputSeen_ = true;
                } else {
                    state = static_cast<uint8_t>(state & ~kRepeat);
                }
            } else {
                // A key that is up needs no more repeat steps, so it is skipped until its next
                // event.
                state = static_cast<uint8_t>(state & ~(kTracked | kRepeat));
            }
        }
        frameState_[code] = state;
    }
    inputSeenLast_ = inputSeen_;
}

void KeyboardDevice::endFrame()
{
    for (uint8_t& state : state_) {
        state = static_cast<uint8_t>(state & ~(kPressed | kReleased));
    }
    inputSeen_ = false;
}

void KeyboardDevice::clearInput()
{
    {
        // The lock guards only the queue; the state arrays are used without it, here and in
        // update.
        std::lock_guard<std::mutex> guard(lock_);
        head_ = tail_ = pending_ = 0;
    }
    frameState_.fill(0);
    state_.fill(0);
    lastState_.fill(0);
    for (RepeatTimer& timer : repeat_) {
        timer.remaining = 0.0f;
    }
    inputSeenLast_ = false;
    inputSeen_ = false;
}

uint8_t KeyboardDevice::state(int code) const
{
    return code >= 0 && code < kKeyCount ? state_[code] : 0;
}

uint8_t KeyboardDevice::frameState(int code) const
{
    return code >= 0 && code < kKeyCount ? frameState_[code] : 0;
}

} // namespace dravel::fw::input
