#pragma once
// Pad input for one input handler as the key dispatch will hand it over:
// frame by frame, the handler gets the pad words (keys held, newly pressed,
// pressed or auto-repeated, released) and then the frame's update runs for
// one fixed step. A key can be pressed, held with or without auto-repeat,
// released, or left alone for a while.
#include <cstdint>
#include <functional>
#include <utility>

#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiEventListener.h"

namespace dravel::test {

class KeyMaskDriver {
public:
    // 60 updates a second, as a frame would.
    static constexpr float kStep = 1.0f / 60.0f;

    struct Masks {
        std::uint32_t on = 0;
        std::uint32_t trigger = 0;
        std::uint32_t repeat = 0;
        std::uint32_t release = 0;
    };

    // `element` is what the handler is handed as the input's node; `advance`
    // runs one update of the given step after each frame's input (for a
    // component, its pre-update and update passes).
    KeyMaskDriver(tvn::gui::IGuiEventListener& handler, tvn::gui::GuiNode* element, std::function<void(float)> advance,
                  float step = kStep)
        : handler_(handler), element_(element), advance_(std::move(advance)), step_(step)
    {
    }

    float step() const { return step_; }

    // One frame: the handler gets `masks`, then the update runs. True when
    // the handler consumed the input.
    bool frame(const Masks& masks)
    {
        bool handled = false;
        handler_.handleInput(element_, masks.on, masks.trigger, masks.repeat, masks.release, handled);
        if (advance_) {
            advance_(step_);
        }
        return handled;
    }

    // The frame a key goes down in: held, newly pressed and repeated.
    bool press(std::uint32_t key) { return frame({key, key, key, 0}); }
    // The frame it comes up in.
    bool release(std::uint32_t key) { return frame({0, 0, 0, key}); }
    // Pressed in one frame, released in the next.
    bool tap(std::uint32_t key)
    {
        const bool handled = press(key);
        release(key);
        return handled;
    }
    // Frames with the key held for `seconds` after its press. With
    // `repeatEvery` above 0 the repeat word carries the key once that much
    // time has gone by since the press or the last repeat; otherwise never.
    // Answers how many of the frames the handler consumed.
    int hold(std::uint32_t key, float seconds, float repeatEvery = 0.0f)
    {
        int handled = 0;
        float sinceRepeat = 0.0f;
        for (float left = seconds; left > 1e-6f; left -= step_) {
            sinceRepeat += step_;
            const bool repeats = repeatEvery > 0.0f && sinceRepeat >= repeatEvery - 1e-6f;
            if (repeats) {
                sinceRepeat = 0.0f;
            }
            handled += frame({key, 0, repeats ? key : 0u, 0}) ? 1 : 0;
        }
        return handled;
    }
    // Frames without input for `seconds`.
    void idle(float seconds)
    {
        for (float left = seconds; left > 1e-6f; left -= step_) {
            frame({});
        }
    }

private:
    tvn::gui::IGuiEventListener& handler_;
    tvn::gui::GuiNode* element_;
    std::function<void(float)> advance_;
    float step_;
};

} // namespace dravel::test
