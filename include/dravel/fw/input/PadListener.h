#pragma once
// What the pad device tells after every update.
#include <cstdint>

namespace dravel::fw::input {

// Hears the four masks of every pad update, in the order on, trigger,
// release, repeat. The engine frame is the listener.
class PadListener {
public:
    virtual void onPadOn(uint32_t mask) = 0;
    virtual void onPadTrigger(uint32_t mask) = 0;
    virtual void onPadRelease(uint32_t mask) = 0;
    virtual void onPadRepeat(uint32_t mask) = 0;

protected:
    ~PadListener() = default;
};

} // namespace dravel::fw::input
