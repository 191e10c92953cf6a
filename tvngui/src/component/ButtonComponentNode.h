#pragma once
// A button: a component whose input comes from a child hit area. The hit
// area does the hit testing and touch timing and reports through
// IGuiCollisionBehavior; the button turns that into state labels on its own
// timeline, calls on its IGuiButtonBehavior listeners, a sound request, and
// notifications to the manager's monitors and the GUI system's listeners. It
// can act as a toggle, and the decide key clicks or long-presses it through
// the handler it keeps in the manager's event list 10.
//
// Sources: ButtonComponentNode.cpp (construction, layout, copying, looks),
// ButtonComponentNode_events.cpp (the hit area's events),
// ButtonComponentNode_decide.cpp (decide key, clicks from code, hit-area
// expansion), ButtonComponentNode_face.cpp (the public face's settings).
#include <cstdint>

#include "orlet/OlQID.h"
#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/IGuiEventListener.h"

namespace tvn::gui {

class CollisionNode;
class GuiMenu;
class ButtonComponentNodeData;

class ButtonComponentNode : public ComponentNode, public IGuiButtonComponent, public IGuiCollisionBehavior {
public:
    // The decide-key flags the host passes to enableInput.
    static constexpr std::uint32_t kDecideOnRelease = 0x2000;
    static constexpr std::uint32_t kDecideLongPress = 0x4000;
    static constexpr std::uint32_t kDecideOnRepeat = 0x8000;
    // The manager's event list the decide handler is kept in.
    static constexpr std::int32_t kEventList = 10;

    explicit ButtonComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Clears the manager's pressed element when it is this button and
    // leaves the hit area's and the timeline's listeners and event list 10.
    ~ButtonComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberButton; }
    IGuiButtonComponent* asButtonFace() override { return this; }
    ButtonComponentNode* asButtonComponent() override { return this; }
    // The component's own, then the button's from "TextName" on (pass 0).
    const GutElement* loadLayout(const GutElement& element) override;
    // The same over a copy (pass 1): the named nodes come from the copy.
    const GutElement* reloadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // Settings and looks of a source button, its nodes found again by name;
    // not its listeners nor its decide flags.
    void copyFrom(const GuiNode& source) override;
    // Stores the decide flags and keeps the decide handler in event list 10.
    void enableInput(std::uint32_t flags) override;
    void disableInput() override;
    // "on_start" ended: a plain button goes back to "off".
    void onEndAnimation(IGuiNode* node, const orlet::OlQID& label) override;
    // Draws as any node; the draw audit hears of a label slot left empty.
    void onDraw() override;

    // --- IGuiButtonComponent -----------------------------------------------------
    void addListener(IGuiButtonBehavior* listener) override { listeners_.add(listener); }
    void removeListener(IGuiButtonBehavior* listener) override { listeners_.remove(listener); }
    bool isUseToggle() const override { return useToggle_; }
    bool isToggleDown() const override { return toggleDown_; }
    void setToggleDown(bool down, bool notify) override;
    void setToggleLock(bool lock) override;
    void setEnabled(bool enabled) override;
    bool isButtonEnabled() const override { return enabled_; }
    void setButtonEnabled(bool enabled) override;
    const orlet::OlQID& getActionParam() const override { return actionParam_; }
    void setActionParam(const orlet::OlQID& param) override { actionParam_ = param; }
    std::int32_t getSeNo() const override { return seNo_; }
    void setSeNo(std::int32_t seNo) override { seNo_ = seNo; }
    void setReclickAllowed(bool allowed) override { reclickAllowed_ = allowed; }
    void setHoverLookOff(bool off) override { hoverLookOff_ = off; }
    void setIgnoreParentDisabled(bool ignore) override;
    void setBeepEnabled(bool enabled) override { beepEnabled_ = enabled; }
    std::int32_t getPriority() const override;
    void setPriority(std::int32_t priority) override;
    void setFlickOption(bool on) override;
    void setCollisionOption(bool value) override;
    void setLongPressSwallowsClick(bool on) override;
    bool isBackKey() const override;
    void setBackKey(bool backKey) override;
    bool isCursorAnchorEnabled() const override;
    void setCursorAnchorEnabled(bool enabled) override;
    void linkCollision(IGuiNode* other) override;
    void setParameterOnBeep(bool on) override { parameterOnBeep_ = on; }
    void setLabelVariant(std::uint8_t variant) override { labelVariant_ = variant; }
    void setAnimationOff(bool off) override { animationOff_ = off; }
    void setLongPressTime(float seconds) override;
    bool isKeyClicking() const override { return keyClicking_; }
    void setKeyClicking(bool clicking) override { keyClicking_ = clicking; }
    void setTouchFilter(bool on) override;
    void setPressOnHover(bool on) override;
    void setInOutWhenDisabled(bool on) override { inOutWhenDisabled_ = on; }
    IGuiCollisionNode* getCollision() override;
    void setDimLook(bool own, float strength) override;
    void setHoldOption(bool on) override;

    // --- IGuiCollisionBehavior: what the hit area reports ----------------------
    void onDown(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onUp(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onClicked(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onLongPressed(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onPress(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onMove(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onOut(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onIn(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onOver(CollisionNode* /*node*/, std::int32_t /*x*/, std::int32_t /*y*/) override {}
    void onLeave(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onCancel(CollisionNode* node) override;
    void onFlick(CollisionNode* node, std::int32_t direction) override;
    void onFlickAngle(CollisionNode* node, float angle) override;
    void onEnd(CollisionNode* node) override;

    // --- Hit area, decide key and code-driven input ----------------------------
    // The hit area, made once over the button's size and named "tvn_btnhit"
    // when the button has none.
    CollisionNode* ensureCollision(bool passThrough);
    CollisionNode* getCollisionNode() const override { return collision_; }
    // A hit area made elsewhere; the button registers with it at relayout.
    void setCollisionNode(CollisionNode* node) override { collision_ = node; }
    // The decide key: with `kDecideLongPress` the hold long-presses once and
    // the release after it does not click; otherwise the press (flags 0),
    // the release (`kDecideOnRelease`) or each repeat (`kDecideOnRepeat`)
    // clicks. True when the input was consumed.
    bool onDecideInput(std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat, std::uint32_t release);
    // What event list 10 holds for this button.
    IGuiEventListener* getDecideHandler() { return &decideHandler_; }
    std::uint32_t getDecideFlags() const { return decideFlags_; }
    // A press and release at the hit area's centre with key clicking set to
    // `key` meanwhile.
    void click(bool key);
    // Releases the hit area at its centre and resets its touch state.
    void releaseAtCenter();
    // Plays "on_start".
    void playOnLook();
    // "off" when the last press showed "down_start".
    void restoreOffLook();
    // The hit area reports a leave for its current touch.
    void leave();
    // While set, clicks are reported only as onButtonClickCancelled.
    void setClickCancelled(bool cancelled) { clickCancelled_ = cancelled; }
    bool isClickCancelled() const { return clickCancelled_; }
    // Grows the hit area for a swipe: centre on the side (1 bottom edge, 2
    // top edge, else the middle), scale to cover the screen twice, or
    // `factor` times the old scale along the side's axis. The old scale and
    // centre come out for restoreHitArea. False without a hit area.
    bool expandHitArea(float& scaleX, float& scaleY, float& centerX, float& centerY, std::int32_t side, float factor);
    // False unless expanded.
    bool restoreHitArea(float scaleX, float scaleY, float centerX, float centerY);

    // --- Read by tests and owners ------------------------------------------------
    const std::vector<IGuiButtonBehavior*>& getListeners() const { return listeners_.get(); }
    GuiNode* getTextNode() const { return textNode_; }
    ImageNode* getImageNode() const { return imageNode_; }
    bool isToggleLock() const { return toggleLock_; }
    bool isHitAreaExpanded() const { return hitAreaExpanded_; }
    bool isPressedLookShown() const { return pressedLookShown_; }
    bool isPressOnHover() const { return pressOnHover_; }
    // The state label with the variant appended ("%s%d" in 15 bytes) when
    // there is one; "off_start" never takes it.
    orlet::OlQID getStateLabel(GuiLabel label) const;

protected:
    // Registers with the hit area and the timeline and shows the toggle.
    void onRelayoutDone() override;

private:
    friend class ButtonComponentNodeData;

    // The entry of event list 10.
    class DecideHandler final : public IGuiEventListener {
    public:
        explicit DecideHandler(ButtonComponentNode& button) : button_(button) {}
        void handleInput(GuiNode* node, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                         std::uint32_t release, bool& handled) override;
        GuiNode* getNode() override { return &button_; }
        GuiMenu* getMenu() override { return nullptr; }

    private:
        ButtonComponentNode& button_;
    };

    // Plays a state label unless animation is off; a missing label plays
    // nothing.
    void playLook(GuiLabel label);
    bool hasLook(GuiLabel label) const;
    bool isManagerLocked() const;
    bool isClickBeforeRelease() const;
    // A refused click: onButtonClicked with "tvngui_beep" (or the action
    // parameter) and the sound callback with -1.
    void beep(std::int32_t x, std::int32_t y);
    void logEvent(const char* event) const;
    template <class Call>
    void tellListeners(Call call)
    {
        listeners_.forEach(call);
    }
    // Operation 9, 10 or 11 of the manager's monitors.
    enum class MonitorEvent { Pressed, Clicked, LongPressed };
    void tellMonitors(MonitorEvent event, std::int32_t x, std::int32_t y) const;
    // {kind, the hit area} to the GUI system's listeners.
    void tellSystem(std::int32_t kind) const;
    void clearPressedElementIfMine();
    // The button's properties from the "TextName" sibling of `stop` (the
    // base's stop element, or null) on.
    void applyProperties(const GutElement& element, const GutElement* stop, std::int32_t pass);
    void unregister();

    GuiListenerList<IGuiButtonBehavior> listeners_;
    DecideHandler decideHandler_{*this};
    orlet::OlQID actionParam_;
    // Children or descendants, destroyed with the child list.
    CollisionNode* collision_ = nullptr;
    GuiNode* textNode_ = nullptr;
    ImageNode* imageNode_ = nullptr;
    float dimStrength_ = 0.0f;
    std::int32_t seNo_ = 0;
    std::uint8_t labelVariant_ = 0;
    std::uint32_t decideFlags_ = 0;
    bool decideRegistered_ = false;

    bool useToggle_ = false;
    bool toggleDown_ = false;
    bool toggleLock_ = false;
    bool enabled_ = true;
    bool reclickAllowed_ = false;
    bool hoverLookOff_ = false;
    bool beepEnabled_ = true;
    // "down_start" was played by the last press.
    bool pressedLookShown_ = false;
    bool parameterOnBeep_ = false;
    bool animationOff_ = false;
    bool keyClicking_ = false;
    bool pressOnHover_ = false;
    bool clickCancelled_ = false;
    bool hitAreaExpanded_ = false;
    bool inOutWhenDisabled_ = false;
    // Scratch of property loading: ImageExChipIndex was read.
    bool chipIndexGiven_ = false;
    // Disabling always dims instead of playing "disable".
    bool ownDimLook_ = false;
    // The dimmed look is shown in place of a missing "disable" label.
    bool dimApplied_ = false;
};

} // namespace tvn::gui
