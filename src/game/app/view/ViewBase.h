#pragma once
// The base of every game view: a view of the view service with the five
// handlers the open menu hangs on it, the focus marks of its elements, the
// one-shot mute of the next focus sound, focus placed on a named component,
// and whether it takes the game's shortcut keys.
#include <cstdint>
#include <functional>
#include <string_view>

#include "dravel/fw/view/View.h"
#include "dravel/fw/view/ViewTypes.h"

namespace mirel::app::view {

// The GUI input bits the views test directly.
inline constexpr std::uint32_t kInputLUp = 0x1;
inline constexpr std::uint32_t kInputLRight = 0x2;
inline constexpr std::uint32_t kInputLDown = 0x4;
inline constexpr std::uint32_t kInputLLeft = 0x8;
inline constexpr std::uint32_t kInputRUp = 0x10;
inline constexpr std::uint32_t kInputRRight = 0x20;
inline constexpr std::uint32_t kInputRDown = 0x40;
inline constexpr std::uint32_t kInputRLeft = 0x80;
inline constexpr std::uint32_t kInputL1 = 0x100;
inline constexpr std::uint32_t kInputR1 = 0x200;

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

    // In the frame named exactly `frameName`, the component `path` names
    // (a name, or names joined by "/" from a component down its children)
    // gets its group's focus at the next late update, unless it has it
    // already; one that cannot take the cursor is refused with a line.
    void focusComponent(std::string_view frameName, std::string_view path);

protected:
    // The previous element unmarked, the new one marked.
    static void moveMarks(Element* previous, Element* next);
    // Marks as above, then the focus-changed handler.
    void markAndNotify(Element* previous, Element* next);
    // Marks as above; plays `sound` when both elements exist and differ
    // and, when `honourMute`, the mute is clear; the mute is cleared.
    void markAndSound(Element* previous, Element* next, std::int32_t sound, bool honourMute);

    // The handlers' answers; false (and nothing done) when not installed.
    bool inputAllowed(const InputValue& value) const { return inputAllowed_ && inputAllowed_(value); }
    bool elementInputTaken(Element* element, const InputValue& value) const
    {
        return elementInput_ && elementInput_(element, value);
    }
    bool pollAnswer() const { return poll_ && poll_(); }
    void notifyMode(std::int32_t mode) const
    {
        if (modeNotify_) {
            modeNotify_(mode);
        }
    }
    void notifyFocusChanged(Element* previous, Element* next) const
    {
        if (focusChanged_) {
            focusChanged_(previous, next);
        }
    }

private:
    FocusChangedHandler focusChanged_;
    InputAllowedHandler inputAllowed_;
    ElementInputHandler elementInput_;
    ModeNotifyHandler modeNotify_;
    PollHandler poll_;
    std::uint8_t focusSoundMute_ = 0;
};

// A view whose focus moves carry the marks and tell the open menu.
class MarkedView : public ViewBase {
public:
    void onFocusChanged(dravel::fw::view::Service& service, dravel::fw::view::Component* oldComponent,
                        Element* oldTarget, dravel::fw::view::Component* newComponent, Element* newTarget) override;
};

// A marked view whose open menu sees each GUI input first (the element-input
// handler) and answers its user input (the input-allowed handler).
class MenuFirstView : public MarkedView {
public:
    bool onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler, Element* element,
                       const InputValue& value) override;
    bool onUserInput(dravel::fw::view::Service& service, const InputValue& value) override;
};

// Action n of the engine's default table is among `bits`: the table has
// the entry and its value shares a bit with them. `withCode` also asks the
// entry to have a code.
bool hasAction(std::uint32_t bits, int n, bool withCode = false);
// The value of action n of the engine's default table; 0 without one.
std::uint32_t actionValue(int n);

// A debug line of the game log with one text argument, from the view code's
// source place (dropped below the debug threshold like every debug line).
void logViewDebug(const char* file, std::int32_t line, const char* format, const char* text);

// The element's node name; empty without a node.
const char* elementName(tvn::gui::IGuiElement* element);

} // namespace mirel::app::view
