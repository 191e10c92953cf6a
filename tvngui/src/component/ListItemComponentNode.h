#pragma once
// One entry of a list: a component that listens to its own hit area and
// passes the touch events to one IGuiListItemBehavior (the list or frame
// that owns it), plays "off" and "disable" for its enabled state, "select"
// and "off" for its selection, can stay hidden until its next update and can
// slide into place with a short eased move.
//
// Sources: ListItemComponentNode.cpp (layout, copying, face, looks, show and
// slide), ListItemComponentNode_events.cpp (the hit area's events).
#include <array>
#include <cstdint>

#include "orlet/OlQID.h"
#include "ComponentNode.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/IGuiListItemComponent.h"

namespace tvn::gui {

class CollisionNode;
class IGuiListItemBehavior;

class ListItemComponentNode : public ComponentNode, public IGuiCollisionBehavior, public IGuiListItemComponent {
public:
    // The distance a slide starts from and the seconds it takes.
    static constexpr float kSlideDistance = 400.0f;
    static constexpr float kSlideDuration = 0.2f;
    // Slide directions: from the left, right, top, bottom.
    static constexpr std::uint8_t kSlideFromLeft = 1;
    static constexpr std::uint8_t kSlideFromRight = 2;
    static constexpr std::uint8_t kSlideFromTop = 3;
    static constexpr std::uint8_t kSlideFromBottom = 4;

    explicit ListItemComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr) : ComponentNode(owner, parent)
    {
    }
    // Leaves its hit area's listeners.
    ~ListItemComponentNode() override;

    // --- Node ------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberListItem; }
    IGuiListItemComponent* asListItemFace() override { return this; }
    ListItemComponentNode* asListItemComponent() override { return this; }
    // The component's own, then "CollisionName": the direct child of that
    // name becomes the hit area.
    const GutElement* loadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    // The hit area found again by name; column, row, index and user data
    // reset; flags and slide state kept.
    void copyFrom(const GuiNode& source) override;
    void hide(bool immediate) override;
    // Hidden while a show is pending or the list hides it.
    bool isHidden() const override;
    // Updated while a show is pending, even though hidden.
    bool isUpdateSkipped() const override;
    Pair* getExtraOffsetRef() override { return &slideOffset_; }
    // Sets the enabled look as setItemEnabled does, then the node's switch.
    void setEnabled(bool enabled) override;
    using GuiNode::isEnabled;
    // "on_start" ending plays "off"; no other label is handled (an ending
    // "out_start" hides nothing).
    void onEndAnimation(IGuiNode* node, const orlet::OlQID& label) override;

    // --- IGuiListItemComponent -------------------------------------------------
    void addBehavior(IGuiListItemBehavior* behavior) override;
    void removeBehavior(IGuiListItemBehavior* behavior) override;
    std::int32_t getColumn() const override { return column_; }
    std::int32_t getRow() const override { return row_; }
    std::int32_t getIndex() const override { return index_; }
    bool isSelected() const override { return selected_; }
    void* getUserData() const override { return userData_; }
    void setUserData(void* data) override { userData_ = data; }
    void setCollisionEnabled(bool on, std::int32_t first, std::int32_t second) override;
    void setItemEnabled(bool enabled) override;
    bool isItemEnabled() const override { return enabled_; }
    std::int32_t getCollisionState() const override;
    void setCollisionPriority(std::int32_t priority) override;
    bool isCollisionEnabled() const override;

    // --- For the lists ---------------------------------------------------------
    // Written by the list scroll view when it places the item.
    void setGridPlace(std::int32_t column, std::int32_t row, std::int32_t index)
    {
        column_ = column;
        row_ = row;
        index_ = index;
    }
    IGuiListItemBehavior* getBehavior() const { return behavior_; }
    // Plays "select"/"off" (immediate) or "select_start"/"off_start", then
    // tells the listener when now selected or while the manager is locked.
    void setSelected(bool selected, bool immediate);
    // A hidden item is brought up to date now and shows at its next update.
    void prepareShow();
    bool isShowPending() const { return showPending_; }
    void setHiddenByList(bool hidden) { hiddenByList_ = hidden; }
    bool isHiddenByList() const { return hiddenByList_; }
    // Plays "in_item_start" when the item has it; otherwise slides in from
    // kSlideDistance in the given direction (1 to 4) over kSlideDuration.
    void startSlide(std::uint8_t direction);
    bool isSlideActive() const { return slideActive_; }
    bool isSlideDone() const { return slideDone_; }
    // Idle: its timeline not playing, or, without one, a started slide done.
    bool isIdle() const;
    CollisionNode* getCollisionNode() const override { return collision_; }
    void setCollisionNode(CollisionNode* node) override { collision_ = node; }

    // --- IGuiCollisionBehavior: the item's hit area -------------------------------
    void onDown(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onUp(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onClicked(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onLongPressed(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onOut(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onIn(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onLeave(CollisionNode* node, std::int32_t x, std::int32_t y) override;
    void onCancel(CollisionNode* node) override;
    void onEnd(CollisionNode* node) override;

protected:
    // Marks the hit area as a list item's and listens to it, tells the
    // listener the item was laid out, then the component's own relayout.
    void onRelayoutDone() override;
    // Makes a pending show visible.
    void onUpdate(float dt) override;
    // The slide's step.
    void onTimeLineAdvanced(float dt) override;

private:
    // The listener, when the item is enabled; otherwise null.
    IGuiListItemBehavior* activeBehavior() const { return enabled_ ? behavior_ : nullptr; }
    void playEnabledLook(bool enabled);

    IGuiListItemBehavior* behavior_ = nullptr;
    CollisionNode* collision_ = nullptr;
    Pair slideOffset_{0.0f, 0.0f};
    std::int32_t column_ = 0;
    std::int32_t row_ = 0;
    std::int32_t index_ = 0;
    float slideElapsed_ = 0.0f;
    float slideDistance_ = 0.0f;
    void* userData_ = nullptr;
    std::uint8_t slideDirection_ = 0;
    bool selected_ = false;
    bool showPending_ = false;
    bool enabled_ = true;
    bool hiddenByList_ = false;
    bool slideActive_ = false;
    bool slideDone_ = false;
};

} // namespace tvn::gui
