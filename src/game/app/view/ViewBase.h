#pragma once
// The base of every game view: a view of the view service with five optional
// callbacks a menu may hang on it, and whether it takes the game's shortcut
// keys.
#include <array>
#include <cstddef>
#include <functional>

#include "dravel/fw/view/View.h"

namespace mirel::app::view {

class ViewBase : public dravel::fw::view::View {
public:
    using Callback = std::function<void()>;
    static constexpr std::size_t kCallbackSlots = 5;

    ViewBase() = default;
    // The callbacks go in reverse slot order (array members do), then the view.
    ~ViewBase() override = default;

    void setCallback(std::size_t slot, Callback callback) { callbacks_.at(slot) = std::move(callback); }
    const Callback& callback(std::size_t slot) const { return callbacks_.at(slot); }
    // Empties the five slots, in slot order (focus changed, input allowed,
    // element input, mode notification, poll); a menu calls it in onTerm for
    // the handlers it bound to itself in onSetup.
    void clearInputHandlers()
    {
        for (Callback& handler : callbacks_) {
            handler = nullptr;
        }
    }

    // Only the story and the choice views take the shortcut keys.
    virtual bool acceptsShortcuts() const { return false; }

private:
    std::array<Callback, kCallbackSlots> callbacks_;
};

} // namespace mirel::app::view
