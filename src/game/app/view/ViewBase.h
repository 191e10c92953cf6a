#pragma once
// The base of every game view: a view of the view service with the five
// handlers the open menu hangs on it, the focus marks of its elements, the
// one-shot mute of the next focus sound, and whether it takes the game's
// shortcut keys.
#include <cstdint>
#include <functional>

#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewTypes.h"

namespace mirel::app::view {

class ViewBase : public dravel::fw::view::View {
public:
    using Element = tvn::gui::IGuiElement;
    using InputValue = dravel::fw::view::FvInputValue;
    using FocusChangedHandler = std::function<void(Element* previous, Element* next)>;
    using InputAllowedHandler = std::function<bool(const InputValue& value)>;
    using ElementInputHandler = std::function<bool(Element* element, const InputValue& value)>;
    using ModeNotifyHandler = std::function<void(std::int32_t mode)>;
    using PollHandler = std::function<bool()>;

    ViewBase() = default;
    ~ViewBase() override = default;

    // A menu installs these in its set-up and clears them when it closes.
    void setFocusChangedHandler(FocusChangedHandler handler) { focusChanged_ = std::move(handler); }
    void setInputAllowedHandler(InputAllowedHandler handler) { inputAllowed_ = std::move(handler); }
    void setElementInputHandler(ElementInputHandler handler) { elementInput_ = std::move(handler); }
    void setModeNotifyHandler(ModeNotifyHandler handler) { modeNotify_ = std::move(handler); }
    void setPollHandler(PollHandler handler) { poll_ = std::move(handler); }
    // Empties the five, in slot order (focus changed, input allowed, element
    // input, mode notification, poll).
    void clearInputHandlers();

    // The game menu module sets it before it places the first focus of a
    // window; the next focus change plays no sound and clears it.
    void muteNextFocusSound() { focusSoundMute_ = 1; }

    // Shows (on) or hides every node named "focus" under the element, at
    // once; true when it had one.
    static bool markFocus(Element* element, bool on);

    // Only the story and the choice views take the shortcut keys.
    virtual bool acceptsShortcuts() const { return false; }

protected:
    // The previous element unmarked, the new one marked, then the
    // focus-changed handler.
    void markAndNotify(Element* previous, Element* next);
    // Marks as above; plays `sound` when both elements exist and differ
    // and, when `honourMute`, the mute is clear; the mute is cleared.
    void markAndSound(Element* previous, Element* next, std::int32_t sound, bool honourMute);

    const InputAllowedHandler& inputAllowedHandler() const { return inputAllowed_; }
    const ElementInputHandler& elementInputHandler() const { return elementInput_; }

private:
    FocusChangedHandler focusChanged_;
    InputAllowedHandler inputAllowed_;
    ElementInputHandler elementInput_;
    ModeNotifyHandler modeNotify_;
    PollHandler poll_;
    std::uint8_t focusSoundMute_ = 0;
};

// Action n of the engine's default table is among `bits`: the table has
// the entry and its value shares a bit with them. `withCode` also asks the
// entry to have a code.
bool hasAction(std::uint32_t bits, int n, bool withCode = false);
// The value of action n of the engine's default table; 0 without one.
std::uint32_t actionValue(int n);

} // namespace mirel::app::view
