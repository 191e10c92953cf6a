#pragma once
// A node's hit area: what touches, the pointer and the focus cursor find,
// turned into the events of its IGuiCollisionBehavior listeners.
//
// Stand-in: the touch and input layer plugs in here. Until its touch
// manager, collision lists and input dispatcher exist, whoever drives input
// calls the touch entry points below with points the hit test already
// placed, and the area keeps the record of its one touch itself. What the
// area does with a touch (the event order, long press, move cancel, flicks,
// hover, hand-over to a linked area, cancel) is the real behaviour; the
// settings the dispatcher reads (priority, pass through, shortcut bits,
// back key, the hit-area and group marks, the hold option) are only kept.
//
// Sections: construction and casts; listeners; touch entry points; what the
// components set and read; the focus list and input registration.
#include <array>
#include <cstdint>
#include <vector>

#include "tvn/gui/GuiListenerList.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/TouchRecord.h"

namespace tvn::gui {

class ComponentNode;
struct GuiTouch;

class CollisionNode : public GuiNode, public IGuiCollisionNode {
public:
    // A held press that strays further than this from where it began (in x
    // or in y) is no click when move cancel is on.
    static constexpr std::int32_t kMoveCancelDistance = 50;
    // A release faster than this (times the widget's scale) is a flick.
    static constexpr float kFlickSpeed = 1000.0f;

    // --- Construction and casts -----------------------------------------------
    explicit CollisionNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr) : GuiNode(owner, parent) {}
    // A pressed area leaves the touch manager's list.
    ~CollisionNode() override;

    std::int32_t getKind() const override { return kKindNumberCollision; }
    IGuiCollisionNode* asCollisionFace() override { return this; }
    CollisionNode* asCollisionNode() override { return this; }
    GuiNode* clone(GuiNode* parent) const override;
    // From a hit area also its settings; never its listeners or touch.
    void copyFrom(const GuiNode& source) override;
    // Drops the disabled bit of the parents when told to ignore it.
    std::uint32_t getInheritedFlags() const override;

    // --- Listeners: each held once, called in registration order --------------
    void addListener(IGuiCollisionBehavior* listener) { listeners_.add(listener); }
    void removeListener(IGuiCollisionBehavior* listener) { listeners_.remove(listener); }
    const std::vector<IGuiCollisionBehavior*>& getListeners() const { return listeners_.get(); }

    // --- Touch entry points ---------------------------------------------------
    // A finger or button goes down on the area: onDown. Ignored with the
    // touch filter on for device bits 0x4 or 0x8.
    void press(std::int32_t x, std::int32_t y, std::uint32_t deviceBits = 0);
    // An update of the down touch, `seconds` after the last one, now at
    // (x, y). Pressed here: inside, onMove then onPress or, once, at the
    // long-press time, onLongPressed; outside, the press slides out (onOut,
    // onEnd). A touch pressed elsewhere: onIn when it comes over the area
    // (a press instead with press on hover), onOver while over, onLeave and
    // onEnd when it leaves.
    void move(std::int32_t x, std::int32_t y, float seconds);
    // The pointer without a button at (x, y): onIn, onOver, onLeave.
    void hover(std::int32_t x, std::int32_t y, float seconds);
    // The touch goes up at (x, y), then the touch state resets. Pressed
    // here and inside: the click (onClicked, onUp only with the manager's
    // click-before-release setting, onEnd), unless a flick with the flick
    // option, or a flick or a moved press with move cancel, forbids it;
    // then, for a flick, onFlick and onFlickSpeed. Pressed here and
    // outside: onOut, onEnd. Pressed elsewhere: onUp and onEnd, or only
    // onEnd with the click-before-release setting.
    void release(std::int32_t x, std::int32_t y, float seconds = 0.0f);
    // onCancel, then onEnd unless `end` is false; then the touch state
    // resets. Without a touch only the reset.
    void cancelTouch(bool end = true);
    // The leave of the current touch (the manager dropping its pressed
    // element): onLeave at the touch's point, or at `touch` when given, and
    // onEnd when it is down; then the touch state resets. `flag` is kept.
    void touchUp(const GuiTouch* touch, std::int32_t flag);
    // The focus cursor arrives (onIn at the centre, entered by focus) or
    // goes (onLeave at the centre).
    void enterByFocus();
    void leaveByFocus();
    // Press and release at the centre of the hit rectangle: onDown, then the
    // click. Leaves no touch behind.
    void click();
    // Press and long press at the centre: onDown, onLongPressed. Leaves no
    // touch behind.
    void longPressAtCenter();
    // Releases the current touch at the centre (the click when it was
    // pressed here), then resets the touch state.
    void releaseAtCenter();

    // The current touch, null without one. Listeners read it during onMove
    // and the events of a release.
    const TouchRecord* getTouch() const { return state_ != State::Idle ? &touch_ : nullptr; }
    // What scroll views read of the current touch, all zero without one:
    // the last update's unit direction and distance (the movement speed)
    // with its horizontal and vertical parts, and the direction and speed
    // (pixels per second) of the flick window.
    TouchRecord::Vector getMoveDirection() const { return current(&TouchRecord::moveDirection); }
    float getMoveSpeed() const { return current(&TouchRecord::frameDistance); }
    float getHorizontalSpeed() const { return current(&TouchRecord::frameAxisDistance)[0]; }
    float getVerticalSpeed() const { return current(&TouchRecord::frameAxisDistance)[1]; }
    TouchRecord::Vector getFlickVector() const { return current(&TouchRecord::flickVector); }
    float getFlickSpeed() const { return current(&TouchRecord::speed); }
    // The flick direction of the current touch by the area's own flick
    // speed; 0 without a touch.
    std::int32_t getFlickDirection() const;
    // The press began on this area and is held.
    bool isPressed() const { return state_ == State::Pressed; }
    // The kind of device behind the current touch: 0 without a touch or
    // device bits, 1 for bits 0x1 or 0x2, 2 for bits 0x4 or 0x8.
    std::int32_t getDeviceClass() const;
    // Takes the giver's current touch and is pressed by it, reporting onDown
    // at the touch's point as a fresh press would: a slider hands the press
    // on its track to its knob this way.
    void copyTouchFrom(const CollisionNode& giver);
    // Called on the giver from inside its onDown: once the listeners have
    // been told, the press starts nothing and the touch state resets
    // without further events.
    void setNoPress() { noPress_ = true; }
    // True while the area reports the onLeave and onEnd of a touch that
    // left it.
    bool isLeaving() const { return leaving_; }
    // The integer centre and the hit rectangle (left, top, right, bottom):
    // the screen rectangle once the update pass has placed the area, else
    // its own rectangle in its parent.
    std::array<std::int32_t, 2> getHitCenter() const;
    Rect getHitRect() const;
    bool isInside(std::int32_t x, std::int32_t y) const;

    // --- What the components set and read ------------------------------------
    // The component this hit area belongs to, or null.
    ComponentNode* getComponent() const { return component_; }
    void setComponent(ComponentNode* component) { component_ = component; }
    // A pass-through hit area lets touches reach what lies under it.
    bool isPassThrough() const { return passThrough_; }
    void setPassThrough(bool passThrough) { passThrough_ = passThrough; }
    std::int32_t getPriority() const { return priority_; }
    void setPriority(std::int32_t priority) { priority_ = priority; }
    // Input bits that act as the area's shortcut.
    std::uint32_t getShortcutBits() const { return shortcutBits_; }
    void setShortcutBits(std::uint32_t bits) { shortcutBits_ = bits; }
    bool isBackKey() const { return backKey_; }
    void setBackKey(bool backKey) { backKey_ = backKey; }
    // The dispatcher hands a key on such an area to its nearest button.
    bool isButtonHitArea() const { return buttonHitArea_; }
    void setButtonHitArea(bool mark) { buttonHitArea_ = mark; }
    // The same for the knob of a slider and of a magnetic slider.
    bool isInSlider() const { return inSlider_; }
    void setInSlider(bool mark) { inSlider_ = mark; }
    bool isInMagneticSlider() const { return inMagneticSlider_; }
    void setInMagneticSlider(bool mark) { inMagneticSlider_ = mark; }
    // A list item listens to this area; the dispatcher hands keys on it to
    // that item's list.
    bool isInListItem() const { return inListItem_; }
    void setInListItem(bool mark) { inListItem_ = mark; }
    // Stand-in: the touch layer sets the two click-suppression flags while
    // it routes a touch elsewhere; until it plugs in here they are only
    // kept. With both set, the owner ignores the click.
    void setClickSuppression(bool first, bool second) { clickSuppression_ = {first, second}; }
    bool isClickSuppressed() const { return clickSuppression_[0] && clickSuppression_[1]; }
    // The touch state as a number: 0 idle, 1 pressed here, 2 entered.
    std::int32_t getStateValue() const { return static_cast<std::int32_t>(state_); }
    // Stand-in: the focus manager's group routing plugs in here. A custom
    // component's focus group joins its items' hit areas to itself; until
    // the focus manager routes pad input through the group owner, the owner
    // is only kept. Null when the area belongs to no group.
    void setGroupOwner(ComponentNode* owner) { groupOwner_ = owner; }
    ComponentNode* getGroupOwner() const { return groupOwner_; }
    // Stand-in: the touch layer reads the value lists hand to their items'
    // hit areas; until it plugs in here the value is only kept.
    void setItemValue(std::int32_t value) { itemValue_ = value; }
    std::int32_t getItemValue() const { return itemValue_; }
    // Switched on by button sets for their members.
    bool getGroupMemberOption() const { return groupMemberOption_; }
    void setGroupMemberOption(bool on) { groupMemberOption_ = on; }
    // Read by the touch layer's press handling.
    bool getHoldOption() const { return holdOption_; }
    void setHoldOption(bool hold) { holdOption_ = hold; }
    // The area stays enabled while a parent is disabled.
    void setIgnoreParentDisabled(bool ignore) { ignoreParentDisabled_ = ignore; }
    // Stand-in: the touch layer's routing reads the two scroll-surface
    // bytes a scroll view sets on its area; until it plugs in here they are
    // only kept.
    void setScrollSurface(bool first, bool second) { scrollSurface_ = {first, second}; }
    const std::array<bool, 2>& getScrollSurface() const { return scrollSurface_; }
    // Set by the areas of scroll views, list items and swipe panels; kept for
    // the touch layer.
    bool hasAreaFlag() const { return areaFlag_; }
    void setAreaFlag(bool on) { areaFlag_ = on; }
    // Stand-in: the touch layer reads the enable switch and its two values;
    // until it plugs in here they are only kept.
    void setEnableSwitch(bool on, std::int32_t first, std::int32_t second)
    {
        enableSwitch_ = on;
        enableValues_ = {first, second};
    }
    bool isEnableSwitchOn() const { return enableSwitch_; }
    const std::array<std::int32_t, 2>& getEnableValues() const { return enableValues_; }

    // A release with a flick direction is no click.
    void setFlickOption(bool on) { flickOption_ = on; }
    // A press that strays beyond kMoveCancelDistance is no click; off at
    // construction.
    void setMoveCancel(bool on) { moveCancel_ = on; }
    bool isMoved() const { return moved_; }
    // Touches with device bits 0x4 or 0x8 are ignored.
    void setTouchFilter(bool on) { touchFilter_ = on; }
    // A down touch that comes over the area presses it.
    void setPressOnHover(bool on) { pressOnHover_ = on; }
    // An area entered while its link holds a down touch takes the press
    // over: the link reports onOut (or onLeave) and onEnd.
    void setLink(CollisionNode* other) { link_ = other != this ? other : nullptr; }
    CollisionNode* getLink() const { return link_; }

    // Seconds; 0 means the manager's default.
    float getLongPressTime() const { return longPressTime_; }
    void setLongPressTime(float seconds) { longPressTime_ = seconds; }
    // The own long-press time, or the manager's default when it is 0.
    float getEffectiveLongPressTime() const;
    // Read by the owner: a release after a long press is then no click.
    bool isLongPressSwallowsClick() const { return longPressSwallowsClick_; }
    void setLongPressSwallowsClick(bool on) { longPressSwallowsClick_ = on; }
    bool hasLongPressFired() const { return longPressFired_; }
    void setLongPressFired(bool fired) { longPressFired_ = fired; }
    // Seconds the current press (or the held decide key) has lasted.
    float getHoldTime() const { return holdTime_; }
    void setHoldTime(float seconds) { holdTime_ = seconds; }
    // A decide key holds the area: the update pass counts the hold time.
    bool isKeyHeld() const { return keyHeld_; }
    void setKeyHeld(bool held) { keyHeld_ = held; }
    // The last onIn came from the focus cursor, not the pointer.
    bool isEnteredByFocus() const { return enteredByFocus_; }
    std::int32_t getTouchUpFlag() const { return touchUpFlag_; }

    // --- The focus list and input registration --------------------------------
    // Set by a menu's focus list, read by the key dispatch.
    bool isFocusTarget() const { return focusTarget_; }
    void setFocusTarget(bool target) { focusTarget_ = target; }
    // Set while registered for input: its widget was opened with input
    // registration on and the node was visible in its tree.
    bool isInputRegistered() const { return inputRegistered_; }
    // Stand-in: the focus manager plugs in here. Until it keeps the focused
    // node the area keeps its own switch, and the cursor does not move.
    void setFocus(bool on, bool /*moveCursor*/) { focused_ = on; }
    bool isFocused() const { return focused_; }
    // Stand-in: the focus manager's cursor record plugs in here; until then
    // the focus is set without being remembered.
    void setFocusRemembered(bool on, bool moveCursor) { setFocus(on, moveCursor); }

protected:
    void onEnableInputRegistration() override;
    void onDisableInputRegistration() override { inputRegistered_ = false; }
    void onUpdate(float dt) override;
    void updateScreenQuad() override;

private:
    enum class State : std::uint8_t {
        Idle,
        // The press began on this area.
        Pressed,
        // A touch or the pointer came over the area without pressing it.
        Entered,
    };

    using Listener = IGuiCollisionBehavior;

    template <class Call>
    void tell(Call call)
    {
        listeners_.forEach(call);
    }
    template <class Value>
    Value current(Value TouchRecord::*field) const
    {
        return state_ != State::Idle ? touch_.*field : Value{};
    }
    bool isFiltered(std::uint32_t deviceBits) const;
    bool isClickBeforeRelease() const;
    void beginPress();
    // The held-press step: onMove, move cancel, onPress or onLongPressed.
    void holdStep();
    // A release inside of a press begun here.
    void releaseInside();
    // A touch arriving at (x, y) from elsewhere enters when it is inside.
    void arrive(std::int32_t x, std::int32_t y, bool down);
    // onIn, then a press when the touch is down and press on hover is on.
    void enter();
    // onOver while inside, else the leave.
    void overOrLeave(std::int32_t x, std::int32_t y, float seconds);
    // onLeave, and onEnd when the touch is down.
    void leaveTouch(std::int32_t x, std::int32_t y);
    void slideOut();
    // The link gives its down touch up to this area.
    void takeOverFromLink();
    void reset();
    // The touch manager's list of pressed areas (see GuiTouchManager).
    void joinTouchedList();
    void leaveTouchedList();

    ComponentNode* component_ = nullptr;
    ComponentNode* groupOwner_ = nullptr;
    GuiListenerList<IGuiCollisionBehavior> listeners_;
    CollisionNode* link_ = nullptr;
    TouchRecord touch_;
    State state_ = State::Idle;
    std::int32_t priority_ = 0;
    std::uint32_t shortcutBits_ = 0;
    float longPressTime_ = 0.0f;
    float holdTime_ = 0.0f;
    std::int32_t touchUpFlag_ = 0;
    std::int32_t itemValue_ = 0;
    std::array<std::int32_t, 2> enableValues_{};
    std::array<bool, 2> scrollSurface_{};
    std::array<bool, 2> clickSuppression_{};
    bool enteredByFocus_ = false;
    bool moved_ = false;
    bool longPressFired_ = false;
    bool keyHeld_ = false;
    bool passThrough_ = false;
    bool backKey_ = false;
    bool buttonHitArea_ = false;
    bool inSlider_ = false;
    bool inMagneticSlider_ = false;
    bool inListItem_ = false;
    bool groupMemberOption_ = false;
    bool holdOption_ = false;
    bool ignoreParentDisabled_ = false;
    bool flickOption_ = false;
    bool moveCancel_ = false;
    bool touchFilter_ = false;
    bool pressOnHover_ = false;
    bool longPressSwallowsClick_ = false;
    bool focusTarget_ = false;
    bool inputRegistered_ = false;
    bool areaFlag_ = false;
    bool enableSwitch_ = false;
    bool focused_ = false;
    bool touchListed_ = false;
    bool noPress_ = false;
    bool leaving_ = false;
    // The update pass has placed the area on the screen.
    bool placed_ = false;
};

} // namespace tvn::gui
