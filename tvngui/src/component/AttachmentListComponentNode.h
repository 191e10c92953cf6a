#pragma once
// The carousel list: clones of one template list item lined up along one
// axis. Every item sits on an integer slot position plus a fraction toward
// the next slot; scrolling shifts them all alike. The item nearest the
// centre slot is selected: drawn at the selected scale and offset and at full
// alpha, the others toward the unselected alpha, optionally faded and tinted
// by their distance. Items wrap around (a rotating carousel) or stop at both
// ends. Dragging and flicking the hit area (with inertia and a snap to the
// nearest slot), the wheel over it, a previous and a next button and the
// keys of the manager's event list 7 move it.
//
// Sources: AttachmentListComponentNode.cpp (construction, layout, copying,
// the relayout wiring, the public face, building the items),
// AttachmentListComponentNode_refresh.cpp (scrolling, the refresh, selecting),
// AttachmentListComponentNode_motion.cpp (the eased step, snapping, drag and
// flick), AttachmentListComponentNode_input.cpp (touch, wheel, buttons, keys
// and the items' events).
#include <array>
#include <cstdint>
#include <vector>

#include "orlet/OlQID.h"
#include "ComponentInputHandler.h"
#include "ComponentNode.h"
#include "../base/GuiListenerList.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/IGuiAttachmentListComponent.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "IGuiListItemBehavior.h"

namespace tvn::gui {

class ButtonComponentNode;
class CollisionNode;
class ListItemComponentNode;

class AttachmentListComponentNode : public ComponentNode,
                                    public IGuiCollisionBehavior,
                                    public IGuiAttachmentListComponent,
                                    public IGuiListItemBehavior,
                                    public IGuiButtonBehavior {
public:
    // The manager's event list the key handler is kept in.
    static constexpr std::int32_t kEventList = 7;
    // Seconds per slot of a step; a button or key step runs three times
    // faster.
    static constexpr float kStepDuration = 0.3f;
    static constexpr float kQuickStepFactor = 3.0f;
    // The vertical list's fixed motion values.
    static constexpr float kVerticalMaxVelocity = 40.0f;
    static constexpr float kVerticalAcceleration = -10.0f;
    // A flick along the axis raises the speed limit by this for each earlier
    // flick in a row, counting at most two.
    static constexpr float kFlickBoost = 1.5f;
    static constexpr std::int32_t kMaxFlickCount = 2;
    // The fast-flick threshold as a multiple of the template's size.
    static constexpr float kFlickThresholdFactor = 1.2f;
    // More items than this is no carousel: such a count from a layout makes
    // none rather than overflowing the slot arithmetic.
    static constexpr std::int32_t kMaxItemCount = 4096;

    enum class Direction : std::int32_t { Horizontal = 0, Vertical = 1 };
    enum class Gradation : std::int32_t { None = 0, Outside = 1, Center = 2 };
    // The running motion, called once per frame.
    enum class Motion : std::uint8_t { None, Drag, Flick, Step, Snap };

    explicit AttachmentListComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr)
        : ComponentNode(owner, parent)
    {
    }
    // Destroys the template and the items and leaves every listener list and
    // the event list.
    ~AttachmentListComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberAttachmentList; }
    IGuiAttachmentListComponent* asAttachmentListFace() override { return this; }
    AttachmentListComponentNode* asAttachmentListComponent() override { return this; }
    const GutElement* loadLayout(const GutElement& element) override;
    // Only the margins and DefaultNum of a referring element.
    const GutElement* reloadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // The settings, not the margins (a referring element brings those).
    void copyFrom(const GuiNode& source) override;
    // Joins event list 7 with the flags (plus 8 when horizontal).
    void enableInput(std::uint32_t flags) override;
    void disableInput() override;

    // --- IGuiAttachmentListComponent -------------------------------------------
    void addBehavior(IGuiAttachmentListBehavior* behavior) override { listeners_.add(behavior); }
    void removeBehavior(IGuiAttachmentListBehavior* behavior) override { listeners_.remove(behavior); }
    void setupItems(std::int32_t count) override;
    void clearItems() override;
    void setupDefaultItems() override { setupItems(defaultCount_); }
    void selectItem(std::int32_t index) override;
    void setItemsCollisionValue(std::int32_t value) override;
    bool moveStep(bool next) override;
    GuiNode* getSelectedNode() override;
    GuiNode* getFrontContainer() override { return frontContainer_; }
    IGuiListItemComponent* getSelectedItem() override;
    std::int32_t getItemCount() const override { return static_cast<std::int32_t>(items_.size()); }
    std::int32_t getDefaultNum() const override { return defaultCount_; }
    IGuiListItemComponent* getItem(std::int32_t index) override;
    IGuiListItemComponent* getTemplate() override;

    // --- IGuiCollisionBehavior: the hit area -------------------------------------
    void onDown(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onMove(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onIn(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onLeave(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onCancel(CollisionNode* node) override;
    void onEnd(CollisionNode* node) override;

    // --- IGuiListItemBehavior: the items -----------------------------------------
    void onItemLoaded(ListItemComponentNode* item) override;
    void onItemCancel(ListItemComponentNode* item) override;
    void onItemClicked(ListItemComponentNode* item, std::int32_t x, std::int32_t y) override;
    void onItemDown(ListItemComponentNode* item, std::int32_t x, std::int32_t y) override;
    void onItemSelected(ListItemComponentNode* item) override;

    // --- IGuiButtonBehavior: the previous and next buttons -------------------
    void onButtonClicked(IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;

    // --- Keys ------------------------------------------------------------------
    // Decide clicks the current item; the previous and next keys of the
    // stored flags step one item, never wrapping. True when consumed.
    bool onKeyInput(GuiNode* element, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                    std::uint32_t release);
    IGuiEventListener* getInputHandler() { return &inputHandler_; }

    // The input priority the owner gives the list; stored only.
    void setInputPriority(std::uint16_t priority) { inputPriority_ = priority; }
    std::uint16_t getInputPriority() const { return inputPriority_; }

    // --- Read by tests and owners ------------------------------------------------
    std::int32_t getLastPosition() const { return lastPosition_; }
    std::int32_t getCenterPosition() const { return centerPosition_; }
    std::int32_t getShownCount() const { return shownCount_; }
    float getPitch() const { return pitch_; }
    // Slot position plus fraction of item `index`; −1 outside the items.
    float getItemSlot(std::int32_t index) const;
    ListItemComponentNode* getItemNode(std::int32_t index) const;
    ListItemComponentNode* getCurrentItem() const { return currentItem_; }
    const std::vector<ListItemComponentNode*>& getVisibleItems() const { return visibleItems_; }
    ListItemComponentNode* getBackItem() const { return backItem_; }
    GuiNode* getItemContainer() const { return itemContainer_; }
    CollisionNode* getCollisionArea() const { return collisionArea_; }
    Motion getMotion() const { return motion_; }
    float getSpeed() const { return speed_; }
    // 30 × the widget's scale × (its larger design side / 1280).
    float getSpeedScale() const;
    float getFlickThreshold() const { return flickThreshold_; }
    std::int32_t getFlickCount() const { return flickCount_; }
    Direction getDirection() const { return direction_; }
    float getMaxVelocity() const { return maxVelocity_; }
    float getAcceleration() const { return acceleration_; }
    float getMoveRate() const { return moveRate_; }
    bool isVisibleBack() const { return visibleBack_; }
    bool isRotate() const { return rotate_; }

protected:
    // Wires the named children (see the source), then the component's own.
    void onRelayoutDone() override;
    // The running motion, then a refresh.
    void onPreUpdate(float dt) override;
    // The wheel.
    void onUpdate(float dt) override;

private:
    friend class AttachmentListComponentNodeData;

    struct ItemRecord {
        ListItemComponentNode* node = nullptr;
        std::int32_t position = -1;
        float fraction = 0.0f;
        float distance = 0.0f;
        bool shown = false;
    };

    bool isVertical() const { return direction_ == Direction::Vertical; }
    // Along the axis (x when horizontal) or across it.
    static float along(const Pair& pair, bool vertical) { return vertical ? pair[1] : pair[0]; }
    void layoutItems(std::int32_t count);
    void resetMotion();
    void scroll(float amount);
    void refresh(bool updateNow, bool updateSelection);
    void applyEffects(float largestDistance);
    void updateSelection(ListItemComponentNode* candidate);
    // The selected item's index; `none` without one.
    std::int32_t currentIndex(std::int32_t none) const;
    void startEasedStep();
    void runMotion(float dt);
    void easedStep(float dt);
    void snapStep(float dt);
    void dragStep(float dt);
    void flickStep(float dt);
    // The snap target of a fast flick: 1 forward, else 0, and 0 when item
    // 0 sits exactly on its slot.
    float fastFlickTarget(bool forward) const;
    void startSnap(float end, float duration);
    // A world-space direction in the list's local space.
    std::array<float, 3> toLocal(float x, float y) const;
    void setCollisionFocus(bool on);
    void unregister();
    template <class Call>
    void tellListeners(Call call)
    {
        listeners_.forEach(call);
    }

    GuiListenerList<IGuiAttachmentListBehavior> listeners_;
    ComponentInputHandler<AttachmentListComponentNode, &AttachmentListComponentNode::onKeyInput> inputHandler_{*this};
    std::vector<ItemRecord> items_;
    std::vector<ListItemComponentNode*> visibleItems_;
    Pair selectedScale_{1.0f, 1.0f};
    Pair selectedOffset_{0.0f, 0.0f};
    // x, y, z and the amount.
    std::array<float, 4> motionVector_{0.0f, 0.0f, 0.0f, 0.0f};
    orlet::OlQID itemName_;
    orlet::OlQID collisionName_;
    orlet::OlQID prevButtonName_;
    orlet::OlQID nextButtonName_;
    // Left, top, right, bottom.
    std::array<float, 4> margins_{0.0f, 0.0f, 0.0f, 0.0f};
    Pair templateCenter_{0.0f, 0.0f};
    // Detached from the tree and owned; the items are its clones.
    GuiNode* template_ = nullptr;
    ListItemComponentNode* currentItem_ = nullptr;
    // The wrap-around item hidden while it crosses; null when none.
    ListItemComponentNode* backItem_ = nullptr;
    ButtonComponentNode* prevButton_ = nullptr;
    ButtonComponentNode* nextButton_ = nullptr;
    // Children, destroyed with the child list.
    GuiNode* itemContainer_ = nullptr;
    GuiNode* frontContainer_ = nullptr;
    CollisionNode* collisionArea_ = nullptr;
    Motion motion_ = Motion::None;
    Direction direction_ = Direction::Horizontal;
    std::int32_t attachPoint_ = 0;
    Gradation gradation_ = Gradation::None;
    GutColorBytes startColor_{0xFF, 0xFF, 0xFF};
    GutColorBytes endColor_{0xFF, 0xFF, 0xFF};
    float moveRate_ = 1.0f;
    float unselectedAlpha_ = 1.0f;
    float pitch_ = 0.0f;
    float origin_ = 0.0f;
    float stepDuration_ = kStepDuration;
    float animationDuration_ = 0.0f;
    float elapsed_ = 0.0f;
    float startValue_ = 0.0f;
    float endValue_ = 0.0f;
    float previousValue_ = 0.0f;
    float speed_ = 0.0f;
    float acceleration_ = kVerticalAcceleration;
    float maxVelocity_ = kVerticalMaxVelocity;
    float flickThreshold_ = 300.0f;
    float fadeDistance_ = 0.0f;
    float gradationDistance_ = 0.0f;
    std::int32_t shownCount_ = 0;
    std::int32_t lastPosition_ = 0;
    std::int32_t centerPosition_ = 0;
    std::int32_t lowestItem_ = 0;
    std::int32_t highestItem_ = 0;
    std::int32_t defaultCount_ = 2;
    std::int32_t stepCount_ = 0;
    std::int32_t flickCount_ = 0;
    std::uint32_t inputFlags_ = 0;
    std::uint16_t inputPriority_ = 0;
    std::int32_t fadeCount_ = 0;
    std::int32_t gradationCount_ = 0;
    bool rotate_ = false;
    bool dragFocus_ = false;
    bool visibleBack_ = true;
    bool movingAtTouch_ = false;
    bool fastFlick_ = false;
    bool pointerInside_ = false;
    bool quickStep_ = false;
    // The property table is reading a referring element.
    bool referencePass_ = false;
};

} // namespace tvn::gui
