#pragma once
// The public face of a button: what menus and game code call on it.
//
// Every operation that forwards to the button's hit area does nothing (or
// answers 0 or false) when the button has none.
#include <cstdint>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiButtonBehavior;
class IGuiCollisionNode;
class IGuiNode;

class IGuiButtonComponent : public virtual GuiInterface {
public:
    // A listener is held once; removal keeps the order of the rest.
    virtual void addListener(IGuiButtonBehavior* listener) = 0;
    virtual void removeListener(IGuiButtonBehavior* listener) = 0;
    virtual bool isUseToggle() const = 0;
    virtual bool isToggleDown() const = 0;
    // Only for a toggle button: shows the new state ("on_start" going down,
    // "off" going up) and, with `notify`, tells the listeners.
    virtual void setToggleDown(bool down, bool notify) = 0;
    // Stored only for a toggle button: a down button then stays down when
    // clicked.
    virtual void setToggleLock(bool lock) = 0;
    // setButtonEnabled, then the node's own enabled flag.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isButtonEnabled() const = 0;
    // The enabled state with its look: "off" (or "on_start" for a down
    // toggle), "disable" or a dimmed subtree.
    virtual void setButtonEnabled(bool enabled) = 0;
    virtual const orlet::OlQID& getActionParam() const = 0;
    virtual void setActionParam(const orlet::OlQID& param) = 0;
    virtual std::int32_t getSeNo() const = 0;
    virtual void setSeNo(std::int32_t seNo) = 0;
    // With toggle lock: a click on a down button is still reported.
    virtual void setReclickAllowed(bool allowed) = 0;
    // No "over_start" and "off" looks on hover, out and release.
    virtual void setHoverLookOff(bool off) = 0;
    virtual void setIgnoreParentDisabled(bool ignore) = 0;
    // A click on a disabled button beeps (on by default).
    virtual void setBeepEnabled(bool enabled) = 0;
    virtual std::int32_t getPriority() const = 0;
    virtual void setPriority(std::int32_t priority) = 0;
    // With it on, a release that has a flick direction is no click.
    virtual void setFlickOption(bool on) = 0;
    virtual void setCollisionOption(bool value) = 0;
    // With it on, the release after a long press is no click.
    virtual void setLongPressSwallowsClick(bool on) = 0;
    virtual bool isBackKey() const = 0;
    virtual void setBackKey(bool backKey) = 0;
    virtual bool isCursorAnchorEnabled() const = 0;
    virtual void setCursorAnchorEnabled(bool enabled) = 0;
    // Links this button's hit area to that of `other` when both are
    // buttons with hit areas.
    virtual void linkCollision(IGuiNode* other) = 0;
    // The beep reports the action parameter instead of "tvngui_beep".
    virtual void setParameterOnBeep(bool on) = 0;
    // When not 0, appended in decimal to every state label but "off_start".
    virtual void setLabelVariant(std::uint8_t variant) = 0;
    // No state label is ever played.
    virtual void setAnimationOff(bool off) = 0;
    // Seconds; 0 means the manager's default.
    virtual void setLongPressTime(float seconds) = 0;
    // Set while the decide key or code drives the hit area.
    virtual bool isKeyClicking() const = 0;
    virtual void setKeyClicking(bool clicking) = 0;
    // The hit area then ignores touches of the second device class.
    virtual void setTouchFilter(bool on) = 0;
    // A touch that is down and slides onto the button presses it.
    virtual void setPressOnHover(bool on) = 0;
    // Hover in and out are reported while disabled.
    virtual void setInOutWhenDisabled(bool on) = 0;
    virtual IGuiCollisionNode* getCollision() = 0;
    // `own`: disabling always dims by `strength` instead of playing
    // "disable".
    virtual void setDimLook(bool own, float strength) = 0;
    virtual void setHoldOption(bool on) = 0;

protected:
    ~IGuiButtonComponent() = default;
};

} // namespace tvn::gui
