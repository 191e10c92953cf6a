#pragma once
// A node's hit area: what touches, the pointer and the focus cursor find,
// turned into the events of its IGuiCollisionBehavior listeners.
//
// The collision lists hand the node a tracked touch of the touch manager
// (takeTouch); the node's per-frame update runs a small state machine on it
// (255 idle, 0 touch assigned, 1 pressed here, 2 entered) and tells its
// listeners and the manager's monitors. Its shape (rectangle, triangle,
// hexagon, ellipse; rotated, or projected in a 3-D view) decides the hits.
//
// Sections: construction and casts; the collision interface; shapes and hit
// tests (CollisionNode_shape.cpp); the touch state machine and notifications
// (CollisionNode_touch.cpp, CollisionNode_events.cpp); focus and
// registration (CollisionNode_focus.cpp); what the components set and read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../base/GuiListenerList.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/TouchRecord.h"

namespace tvn::gui {

class ComponentNode;
class GuiCollisionList;

class CollisionNode : public GuiNode, public IGuiCollisionNode {
public:
    // A held press that strays further than this from where it began (in x
    // or in y, strictly) is no click with cancel-on-move.
    static constexpr std::int32_t kMoveCancelDistance = 50;
    // An auto-click node clicks this long after its press began.
    static constexpr float kAutoClickDelay = 0.1f;
    // A focused node's hit frame grows this many times (touch mode, else).
    static constexpr float kFocusGrowthTouch = 10.0f;
    static constexpr float kFocusGrowth = 30.0f;
    // The limit of each side of a grown frame in a 3-D view.
    static constexpr float kFocusLimit3d = 1280.0f;
    // A touch whose path is longer than this (times the widget's scale) drags.
    static constexpr float kDragThreshold = 20.0f;
    // The node flag that blocks a node while another holds the focus.
    static constexpr std::uint16_t kFlagBlocked = 0x20;

    enum class Shape : std::int32_t { Rectangle = 0, Triangle = 1, Hexagon = 2, Circle = 3 };
    // The layout's "Shape" words CIRCLE, HEXAGON and TRIANGLE; false, and
    // `shape` kept, for any other text or null.
    static bool shapeFromWord(const char* word, Shape& shape);
    // The node's states.
    static constexpr std::uint8_t kStateIdle = 255;
    static constexpr std::uint8_t kStateAssigned = 0;
    static constexpr std::uint8_t kStatePressed = 1;
    static constexpr std::uint8_t kStateEntered = 2;
    // handleEvent codes.
    enum class Event : std::int32_t {
        None = 0,
        Down = 1,
        Hold = 2,
        Click = 3,
        Out = 4,
        Enter = 5,
        Over = 6,
        Up = 7,
        Leave = 8,
        Cancel = 9,
        CancelOnly = 10,
    };
    using Point = std::array<float, 2>;
    using IntPoint = std::array<std::int32_t, 2>;

    // --- Construction and casts -----------------------------------------------
    explicit CollisionNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Leaves both collision lists and the focus manager, and clears every
    // place of the lists that still names it.
    ~CollisionNode() override;

    std::int32_t getKind() const override { return kKindNumberCollision; }
    IGuiCollisionNode* asCollisionFace() override { return this; }
    CollisionNode* asCollisionNode() override { return this; }
    GuiNode* clone(GuiNode* parent) const override;
    // Takes the base's state, the widget's priority, and of the source's
    // own settings the back key, the component flags, auto-click, the input
    // mask and the shape; never listeners or a touch.
    void copyFrom(const GuiNode& source) override;
    // "Shortcut" and "Shape" after the base's properties, then the
    // manager's auto-click default.
    const GutElement* loadLayout(const GutElement& element) override;
    // Drops the disabled bit of the parents when told to ignore it.
    std::uint32_t getInheritedFlags() const override;

    // --- The collision interface (in its order) -------------------------------
    void addListener(IGuiCollisionBehavior* listener) { listeners_.add(listener); }
    void removeListener(IGuiCollisionBehavior* listener) { listeners_.remove(listener); }
    const std::vector<IGuiCollisionBehavior*>& getListeners() const { return listeners_.get(); }
    std::int32_t getPriority() const { return priority_; }
    // The collision lists' order: the priority high, the update sequence low.
    std::int64_t getPriorityKey() const
    {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(priority_)) << 32) |
                                         static_cast<std::uint32_t>(sequence_));
    }
    void setPriority(std::int32_t priority) { priority_ = priority; }
    // What the current touch reports; zeros without a touch.
    IntPoint getTouchPosition() const;
    TouchRecord::Vector getFrameDirection() const;
    TouchRecord::Vector getFlickVector() const;
    float getSpeed() const;
    float getFrameDistance() const;
    float getFrameDx() const;
    float getFrameDy() const;
    // The touch's flick direction at the widget's scale; 0 without a touch.
    std::int32_t getFlickDirection() const;
    bool hasTouch() const;
    // The touch's path is longer than the drag threshold at widget scale.
    bool isDragged() const;
    void setRequireShown(bool on) { requireShown_ = on; }
    void setKeepOnFocusChange(bool on) { keepOnFocusChange_ = on; }
    void setIgnoreParentDisabled(bool ignore) { ignoreFlag40_ = ignore; }
    // A transparent node is hit but lets touches reach what lies under it.
    bool isTransparent() const { return transparent_; }
    void setTransparent(bool on) { transparent_ = on; }
    // Asks the system list to make this node its exclusive node.
    void setExclusive();
    bool hasExclusiveMarker() const { return exclusive_; }
    void setExclusiveMarker(bool on) { exclusive_ = on; }
    // A flick suppresses the click.
    void setFlickOption(bool on) { flickOnly_ = on; }
    std::uint32_t getInputMask() const { return inputMask_; }
    void setInputMask(std::uint32_t mask);
    // Null is ignored; a node that is not a collision node clears the
    // partner but still marks the node as following.
    void setPartner(GuiNode* node);
    CollisionNode* getLink() const { return followPartner_ ? partner_ : nullptr; }
    // 1 for device bits 0x3, 2 for 0xC, else 0.
    std::int32_t getInputDevice() const;
    // 1 shift, 2 control, 3 alt, 0 otherwise, from the held key.
    std::int32_t getModifierKey() const;
    void setMoveCancel(bool on) { cancelOnMove_ = on; }
    void setFlag523(bool on) { flag523_ = on; }
    // Seconds; 0 means the manager's default.
    float getLongPressTime() const { return longPressTime_; }
    void setLongPressTime(float seconds) { longPressTime_ = seconds; }
    void setNoInputMask(bool on) { noInputMask_ = on; }
    // Touches with device bits 0xC are ignored.
    void setTouchFilter(bool on) { ignoreFlaggedTouches_ = on; }
    void setCheckScreen(bool on) { checkScreen_ = on; }
    void setCancelOnInputMode(bool on) { cancelOnInputMode_ = on; }
    bool isHoldWhenCovered() const { return holdWhenCovered_; }
    void setHoldWhenCovered(bool on) { holdWhenCovered_ = on; }
    void setExcluded(bool on) { excluded_ = on; }
    bool isExcluded() const { return excluded_; }
    // The screen rectangle in a 3-D view, else the node's own.
    Rect getHitRect() const;
    bool isAutoClick() const { return autoClick_; }
    void setAutoClick(bool on) { autoClick_ = on; }

    // --- Shapes and hit tests (CollisionNode_shape.cpp) -----------------------
    Shape getShape() const { return shape_; }
    void setShape(Shape shape) { shape_ = shape; }
    const Rect& getScreenRect() const { return screenRect_; }
    using GuiNode::hitTest;
    bool hitTest(std::int32_t x, std::int32_t y, bool exclusiveMode, bool checkEnabled) const;
    bool hitTestVisible(std::int32_t x, std::int32_t y, bool exclusiveMode) const
    {
        return hitTest(x, y, exclusiveMode, true);
    }
    bool isTouchable(bool exclusiveMode) const;
    bool isInside(std::int32_t x, std::int32_t y) const;
    bool isCenterInside() const;
    // The integer centre of the hit rectangle, and the point a third down.
    IntPoint getHitCenter() const;
    IntPoint getCursorPoint() const;
    // The shortcut bits with the logical and face-button bits resolved to
    // the manager's current buttons; 0 without a shortcut.
    std::uint32_t getResolvedInputMask() const;
    // Seconds the hold has lasted while press timing runs, else 0.
    float getPressTime() const { return holdActive_ ? pressTime_ : 0.0f; }

    // --- The touch state machine (CollisionNode_touch.cpp) --------------------
    // The touch pass offers a touch (sign < 0: touches refused).
    void takeTouch(const TouchRecord* touch, std::int32_t sign);
    // A node below the winner of the touch pass.
    void onCovered(const TouchRecord* touch);
    void handleEvent(Event code, const TouchRecord* touch);
    // The touch the node handles, or null.
    const TouchRecord* getTouch() const { return touch_; }
    std::uint8_t getState() const { return state_; }
    bool isPressed() const { return state_ == kStatePressed; }
    bool isEntered() const { return entered_; }
    // The long-press time (or the manager's default) has been reached.
    bool isLongPressDue() const;
    float getEffectiveLongPressTime() const;

    // --- Notifications (CollisionNode_events.cpp) ------------------------------
    void onDown(std::int32_t x, std::int32_t y);
    void clickAt(std::int32_t x, std::int32_t y);
    void onClick(const TouchRecord* touch);
    void enter(const TouchRecord* touch, std::int32_t flag);
    void leave(const TouchRecord* touch, std::int32_t flag);
    void cancel(bool noEnd);
    void notifyLongPress(std::int32_t x, std::int32_t y);
    void notifyMove(const TouchRecord& touch);
    void pressAt(const TouchRecord& touch);
    // onDown and the click (or the long press) at the hit centre.
    void click();
    void longPress();
    void clickAndReset(std::int32_t x, std::int32_t y);
    // With a touch: onCancel, onEnd and the reset.
    void cancelPress();
    // Another node took the focus.
    void unfocus();
    // Takes the other node's touch, to be pressed by it in its next update.
    void copyTouchFrom(const CollisionNode& other);
    void setNoPress() { noPress_ = true; }
    std::int32_t getLastNotifyFlag() const { return lastNotifyFlag_; }
    // True while a leave is being reported.
    bool isLeaving() const { return notifying_; }
    // Back to idle: no touch, no press timing, no exclusive marker.
    void reset();

    // --- Focus and registration (CollisionNode_focus.cpp) ---------------------
    // Focused here and named by the system list.
    bool isFocused() const;
    bool isFocusable() const;
    // With `enlarge` a focused node's frame grows about its centre, and
    // shrinks back when it loses the focus.
    void setFocus(bool on, bool enlarge);
    void setFocusRemembered(bool on, bool enlarge);
    // The system list let go of this node's capture: only the mark goes, the
    // frame stays as it is, so a later setFocus takes the node again.
    void dropFocusMark() { focused_ = false; }
    void registerNode();
    void unregisterNode();

    // --- What the components set and read ------------------------------------
    // The component this hit area belongs to, or null.
    ComponentNode* getComponent() const { return component_; }
    void setComponent(ComponentNode* component) { component_ = component; }
    bool isBackKey() const { return backKey_; }
    void setBackKey(bool backKey) { backKey_ = backKey; }
    // The component flags the key pass reads, each set by the component
    // that owns the node.
    enum class ComponentFlag : std::uint8_t {
        InList,
        InListItemWithShortcut,
        InButtonSet,
        InComponent,
        InScrollView,
        InSlider,
        InMagneticSlider,
        InAttachmentList,
        InButton,
        InMenu,
    };
    static constexpr std::size_t kComponentFlagCount = 10;
    bool hasComponentFlag(ComponentFlag flag) const { return componentFlags_[static_cast<std::size_t>(flag)]; }
    void setComponentFlag(ComponentFlag flag, bool on) { componentFlags_[static_cast<std::size_t>(flag)] = on; }
    bool isButtonHitArea() const { return hasComponentFlag(ComponentFlag::InButton); }
    void setButtonHitArea(bool mark) { setComponentFlag(ComponentFlag::InButton, mark); }
    bool isInSlider() const { return hasComponentFlag(ComponentFlag::InSlider); }
    void setInSlider(bool mark) { setComponentFlag(ComponentFlag::InSlider, mark); }
    bool isInMagneticSlider() const { return hasComponentFlag(ComponentFlag::InMagneticSlider); }
    void setInMagneticSlider(bool mark) { setComponentFlag(ComponentFlag::InMagneticSlider, mark); }
    bool isInListItem() const { return hasComponentFlag(ComponentFlag::InList); }
    void setInListItem(bool mark) { setComponentFlag(ComponentFlag::InList, mark); }
    // A down touch that comes over the area presses it.
    void setPressOnHover(bool on) { repressOnEnter_ = on; }
    // Seconds the current press (or the held decide key) has lasted.
    float getHoldTime() const { return pressTime_; }
    void setHoldTime(float seconds) { pressTime_ = seconds; }
    // A decide key holds the area: the update counts the press time without
    // a touch.
    void setKeyHeld(bool held) { idleTiming_ = held; }
    bool hasLongPressFired() const { return longPressed_; }
    void setLongPressFired(bool fired) { longPressed_ = fired; }
    // Read by the button: a release after a long press is then no click.
    bool isLongPressSwallowsClick() const { return longPressSwallowsClick_; }
    void setLongPressSwallowsClick(bool on) { longPressSwallowsClick_ = on; }
    // The last enter came from a request or the focus cursor, not a finger.
    bool isEnteredByFocus() const { return lastNotifyFlag_ != 0; }
    // The custom component whose focus group joined this area, or null: the
    // key pass hands the group's keys to it through this area.
    void setGroupOwner(ComponentNode* owner) { groupOwner_ = owner; }
    ComponentNode* getGroupOwner() const { return groupOwner_; }
    // Kept for the list's key pass: the value a value list gives its items.
    void setItemValue(std::int32_t value) { itemValue_ = value; }
    std::int32_t getItemValue() const { return itemValue_; }
    // Stand-in: the scroll views' capture of a pressed area plugs in here;
    // until then the two bytes and the enable switch with its values are
    // only kept.
    void setScrollSurface(bool first, bool second) { scrollSurface_ = {first, second}; }
    const std::array<bool, 2>& getScrollSurface() const { return scrollSurface_; }
    void setEnableSwitch(bool on, std::int32_t first, std::int32_t second)
    {
        enableSwitch_ = on;
        enableValues_ = {first, second};
    }
    bool isEnableSwitchOn() const { return enableSwitch_; }
    const std::array<std::int32_t, 2>& getEnableValues() const { return enableValues_; }
    void setClickSuppression(bool first, bool second) { clickSuppression_ = {first, second}; }
    bool isClickSuppressed() const { return clickSuppression_[0] && clickSuppression_[1]; }
    // Set by a menu's focus list: the key pass hands the menu's keys to it
    // through this area.
    bool isFocusTarget() const { return hasComponentFlag(ComponentFlag::InMenu); }
    void setFocusTarget(bool target) { setComponentFlag(ComponentFlag::InMenu, target); }
    // Registered in the collision lists.
    bool isInputRegistered() const { return registered_; }

protected:
    void onUpdate(float dt) override;
    void updateScreenQuad() override;
    void onClipped() override;
    void onDraw() override;
    void onRelayout() override;
    void onOpenStart() override;
    void onOpened() override;
    void onCloseStartSecond() override;
    void onAttached() override;
    void onDetached() override;
    void onEnableInputRegistration() override;
    void onDisableInputRegistration() override {}

public:
    void onVisibilityChanged(bool visible) override;

private:
    using Listener = IGuiCollisionBehavior;

    template <class Call>
    void tell(Call call)
    {
        listeners_.forEach(call);
    }
    // A touch whose flags carry 0xC while such touches are ignored.
    bool isIgnored(const TouchRecord* touch) const;
    // The touch's position, or the Center property without a touch.
    IntPoint pointOf(const TouchRecord* touch) const;
    bool isUpWithClick() const;
    float getWidgetScaleOrOne() const;
    GuiCollisionList* getSystemList() const;
    GuiCollisionList* getUserList() const;
    float getSlideShift() const;
    // Steps 1 to 3 of the hit test: collision input, the menu, the
    // exclusive, shown and enabled gates, and the clipped-away mark.
    bool passesHitGates(bool exclusiveMode, bool checkEnabled) const;
    // The screen box of the corners under a 3-D widget's view matrix.
    Rect projectedBox(const orlet::dw::Matrix44& view, const std::array<Point, 4>& corners) const;
    // isInside with the 3-D view already looked up.
    bool isInsideShape(std::int32_t x, std::int32_t y, bool perspective) const;
    // The state handlers and the steps they share.
    bool abortCheck();
    void runStateHandler();
    void handleAssigned();
    void handlePressed();
    void handleEntered();
    void beginPress(bool armAutoClick);
    void holdStep();
    void outAndEnd(std::int32_t x, std::int32_t y);
    void upAndEnd(std::int32_t x, std::int32_t y);
    void takeRequests();
    void restoreFocusFrame();

    GuiListenerList<IGuiCollisionBehavior> listeners_;
    std::vector<Point> hitPolygon_;
    Rect screenRect_{0.0f, 0.0f, 1.0f, 1.0f};
    Rect screenClip_{0.0f, 0.0f, 0.0f, 0.0f};
    const TouchRecord* touch_ = nullptr;
    CollisionNode* partner_ = nullptr;
    ComponentNode* component_ = nullptr;
    ComponentNode* groupOwner_ = nullptr;
    std::int32_t lastEvent_ = 0;
    Shape shape_ = Shape::Rectangle;
    float pressTime_ = 0.0f;
    float longPressTime_ = 0.0f;
    float autoClickTime_ = 0.0f;
    std::int32_t priority_ = 0;
    std::int32_t sequence_ = 0;
    std::uint32_t inputMask_ = 0;
    std::uint8_t state_ = kStateIdle;
    bool transparent_ = false;
    bool entered_ = false;
    bool focused_ = false;
    bool holdActive_ = false;
    bool requireShown_ = false;
    bool keepOnFocusChange_ = false;
    bool ignoreFlag40_ = false;
    bool exclusive_ = false;
    bool flickOnly_ = false;
    bool longPressed_ = false;
    bool flag523_ = false;
    bool backKey_ = false;
    bool outsideWidget_ = false;
    bool cancelOnMove_ = false;
    bool movedTooFar_ = false;
    bool noInputMask_ = false;
    std::array<bool, kComponentFlagCount> componentFlags_{};
    bool followPartner_ = false;
    bool ignoreFlaggedTouches_ = false;
    bool noPress_ = false;
    bool checkScreen_ = false;
    bool cancelOnInputMode_ = false;
    bool holdWhenCovered_ = false;
    bool notifying_ = false;
    bool repressOnEnter_ = false;
    bool excluded_ = false;
    bool autoClick_ = false;
    bool autoClickArmed_ = false;
    bool idleTiming_ = false;
    std::int32_t lastNotifyFlag_ = 0;

    // Kept for the components (see their accessors).
    std::int32_t itemValue_ = 0;
    std::array<std::int32_t, 2> enableValues_{};
    std::array<bool, 2> scrollSurface_{};
    std::array<bool, 2> clickSuppression_{};
    bool longPressSwallowsClick_ = false;
    bool enableSwitch_ = false;
    bool registered_ = false;
    // Some list may name the node (it registered, took the focus or the
    // exclusive marker): the destructor makes them forget it.
    bool knownToLists_ = false;
    // The shape step has placed the area on the screen.
    bool placed_ = false;
};

} // namespace tvn::gui
