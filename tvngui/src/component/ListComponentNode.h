#pragma once
// A list: a grid of items cloned from a template child (ItemName) inside a
// list scroll view that replaces the view child (ViewName) at the end of the
// list's first relayout. The list listens to every item, passes the events
// inside its visible area on to the menu's listeners and the manager's
// monitors, moves a pad cursor over the grid and plays a staggered entry
// animation.
//
// Sources: ListComponentNode.cpp (construction, loading, binding, copying,
// the face's forwarding), ListComponentNode_items.cpp (item creation, item
// events, the list's area), ListComponentNode_entry.cpp (entry animation),
// ListComponentNode_input.cpp (pad input, cursor navigation, paging).
#include <array>
#include <cstdint>

#include "ComponentInputHandler.h"
#include "ComponentNode.h"
#include "tvn/gui/GuiLabelTable.h"
#include "../base/GuiListenerList.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiListComponent.h"
#include "IGuiListItemBehavior.h"

namespace tvn::gui {

class ListComponentNodeData;
class ListItemComponentNode;
class ListScrollViewComponentNode;

class ListComponentNode : public ComponentNode, public IGuiListComponent, public IGuiListItemBehavior {
public:
    // Entry animation states.
    static constexpr std::uint8_t kEntryIdle = 0;
    static constexpr std::uint8_t kEntryStarting = 1;
    static constexpr std::uint8_t kEntryRunning = 2;
    static constexpr std::uint8_t kEntryWaitingLast = 3;
    static constexpr std::uint8_t kEntryFinishing = 4;
    // The flag bit that switches the list off while its entry animation plays.
    static constexpr std::uint16_t kEntryDisabledFlag = 0x1;
    // enableInput's mode bits.
    static constexpr std::uint32_t kInputKeysOnly = 1u << 0;
    static constexpr std::uint32_t kInputSticksOnly = 1u << 1;
    static constexpr std::uint32_t kInputWrap = 1u << 6;
    static constexpr std::uint32_t kInputNoDecide = 1u << 10;
    static constexpr std::uint32_t kInputCancel = 1u << 12;
    static constexpr std::uint32_t kInputCheckSelectable = 1u << 16;
    static constexpr std::uint32_t kInputR3LongPress = 1u << 17;
    static constexpr std::uint32_t kInputItemInput = 1u << 18;
    static constexpr std::uint32_t kInputRightStick = 1u << 19;
    // R3.
    static constexpr std::uint32_t kR3Bit = 0x2000u;
    // The style value of a show without style.
    static constexpr std::int32_t kNoShowStyle = 100000;
    // The manager's event list the list's input entry joins.
    static constexpr std::int32_t kInputList = 2;

    explicit ListComponentNode(GuiWidget* owner = nullptr, GuiNode* parent = nullptr);
    // Leaves the input list and destroys the template.
    ~ListComponentNode() override;

    // --- Node ------------------------------------------------------------------------
    std::int32_t getKind() const override { return kKindNumberList; }
    IGuiListComponent* asListFace() override { return this; }
    ListComponentNode* asListComponent() override { return this; }
    const GutElement* loadLayout(const GutElement& element) override;
    // ItemName and ViewName are not read again.
    const GutElement* reloadLayout(const GutElement& element) override;
    GuiNode* clone(GuiNode* parent) const override;
    void copyFrom(const GuiNode& source) override;
    // A styled show starts the entry animation when none runs.
    void noticeShowStyle(std::int32_t style) override;
    void updateScreenQuad() override;
    void enableInput(std::uint32_t mode) override;
    void disableInput() override;

    // --- IGuiListComponent -------------------------------------------------------------
    void addBehavior(IGuiListBehavior* behavior) override { behaviors_.add(behavior); }
    void removeBehavior(IGuiListBehavior* behavior) override { behaviors_.remove(behavior); }
    std::int32_t createItems(std::int32_t columns, std::int32_t rows, std::int32_t count) override;
    std::int32_t createItemsByCount(std::int32_t count) override;
    std::int32_t createItemsGrid(std::int32_t columns, std::int32_t rows) override
    {
        return createItems(columns, rows, columns * rows);
    }
    std::int32_t createDefaultItems() override { return createItemsGrid(defaultColumns_, defaultRows_); }
    std::int32_t addItem(std::int32_t index) override;
    std::int32_t deleteItem(std::int32_t index) override;
    void clearItems() override;
    void swapItems(std::int32_t index, std::int32_t otherIndex) override;
    std::int32_t getItemCount() override;
    IGuiListItemComponent* getItem(std::int32_t index) override;
    IGuiListItemComponent* getItemTemplate() override;
    std::int32_t getDefaultColumns() const override { return defaultColumns_; }
    std::int32_t getDefaultRows() const override { return defaultRows_; }
    void getGrid(std::int32_t& columns, std::int32_t& rows) const override
    {
        columns = columns_;
        rows = rows_;
    }
    void relayoutItems() override;
    void setKeepLayout(bool on) override { keepLayout_ = on; }
    void setItemsCollisionOption(bool on) override;

    IGuiScrollviewComponent* getScrollview() override;
    IGuiNode* getScrollviewNode() override;
    bool hasScrollbar() override;
    void centerItem(std::int32_t index) override;
    void scrollToItem(std::int32_t index) override;
    void scrollItemIntoView(IGuiNode* item) override;
    void pageScroll(bool forward) override;
    void getScrollPosition(float& x, float& y) override;
    void setScrollPosition(float x, float y) override;
    void setListFlag(bool on) override;
    void setPartsEnabled(bool on) override;
    void setWheelEnabled(bool on) override;
    void setResetButtonEnabled(bool on) override;
    bool isOperating() override;
    void setVisibleColumns(std::int32_t n) override;
    void setVisibleRows(std::int32_t n) override;
    void setListSize(float width, float height) override;

    std::int32_t getCursorIndex() const override { return cursorIndex_; }
    void setCursorIndex(std::int32_t index) override { cursorIndex_ = index; }
    IGuiListItemComponent* getCursorItem() override { return getItem(cursorIndex_); }
    void setCursorLimit(std::int32_t index) override;
    std::int32_t getCursorLimit() const override { return cursorLimit_; }
    void setDecideMask(std::uint32_t mask) override { decideMask_ = mask; }
    bool pageDown() override;
    bool pageUp() override;

    void playEntryAnimation() override;
    void setEntryOnCreate(bool on) override { entryOnCreateOff_ = !on; }
    void setNoCancelAnimation(bool on) override { noCancelAnimation_ = on; }
    void setNoHoverAnimation(bool on) override { noHoverAnimation_ = on; }
    void setNoItemAnimation(bool on) override { noItemAnimation_ = on; }

    // --- IGuiListItemBehavior: the items' events ---------------------------------------
    void onItemLoaded(ListItemComponentNode* item) override;
    void onItemCancel(ListItemComponentNode* item) override;
    void onItemClicked(ListItemComponentNode* item, std::int32_t x, std::int32_t y) override;
    void onItemDown(ListItemComponentNode* item, std::int32_t x, std::int32_t y) override;
    void onItemLongPressed(ListItemComponentNode* item, std::int32_t x, std::int32_t y) override;
    void onItemUp(ListItemComponentNode* item, std::int32_t x, std::int32_t y) override;
    void onItemIn(ListItemComponentNode* item, std::int32_t x, std::int32_t y) override;
    void onItemEnd(ListItemComponentNode* item) override;
    void onItemOut(ListItemComponentNode* item, std::int32_t x, std::int32_t y) override;
    void onItemOver(ListItemComponentNode* item, std::int32_t x, std::int32_t y) override;
    void onItemLeave(ListItemComponentNode* item, std::int32_t x, std::int32_t y) override;
    void onItemAdded(IGuiListComponent* list, std::int32_t index, IGuiListItemComponent* item) override;
    void onItemDeleted(IGuiListComponent* list, std::int32_t index) override;

    // --- Input (ListComponentNode_input.cpp) ----------------------------------------------
    // The input listener step: list input, decide, item input, R3 long
    // press, cancel, then navigation and the cursor move.
    void onInput(GuiNode* event, std::uint32_t word1, std::uint32_t word2, std::uint32_t word3, bool& handled);
    // The input listener the manager's input list 2 holds.
    IGuiEventListener* getInputHandler() { return &inputHandler_; }

    // --- Read by tests and owners ---------------------------------------------------------
    ListScrollViewComponentNode* getListScrollView() const { return scrollView_; }
    GuiNode* getTemplateNode() const { return template_; }
    GuiNode* getViewElement() const { return viewElement_; }
    std::uint8_t getEntryState() const { return entryState_; }
    std::uint8_t getEffectType() const { return effectType_; }
    float getDelayTime() const { return delayTime_; }
    const std::array<std::int16_t, 4>& getMargins() const { return margins_; }
    // Left, top, right, bottom in screen pixels.
    const std::array<float, 4>& getScreenRect() const { return screenRect_; }
    bool isNoItemAnimation() const { return noItemAnimation_; }
    bool isNoHoverAnimation() const { return noHoverAnimation_; }
    // (x, y) lies in the list's visible area.
    bool isInListArea(std::int32_t x, std::int32_t y) const;

protected:
    // Binds the list scroll view in place of the view element.
    void onRelayoutDone() override;
    // The entry animation.
    void onUpdate(float dt) override;

private:
    friend class ListComponentNodeData;

    bool handlePadInput(GuiNode* node, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                        std::uint32_t release);
    using InputHandler = ComponentInputHandler<ListComponentNode, &ListComponentNode::handlePadInput>;

    // --- Items (ListComponentNode_items.cpp) ---------------------------------------------
    // The grid addItem and deleteItem store for `count` items.
    void storeGridFor(std::int32_t count);
    // After an item was added or deleted.
    void relayoutAfterChange();
    ListItemComponentNode* itemAt(std::int32_t index) const;
    template <class Call>
    void tellBehaviors(Call call)
    {
        behaviors_.forEach(call);
    }
    void playItemLabel(ListItemComponentNode* item, GuiLabel label);
    void playOwnLabel(GuiLabel label);

    // --- Entry (ListComponentNode_entry.cpp) ------------------------------------------------
    void setEntryPendingAll(bool pending);
    bool firstItemHasEntryLabel() const;
    void startEntry();
    void runEntry(float dt);
    void finishEntry();

    // --- Input (ListComponentNode_input.cpp) ---------------------------------------------
    // The index navigation by `word3` leads to, or the cursor index.
    std::int32_t navigate(GuiNode* event, std::uint32_t word2, std::uint32_t word3, bool& blocked);
    bool isAcceptable(std::int32_t column, std::int32_t row) const;
    void moveCursor(GuiNode* event, std::int32_t newIndex);
    void tellCursorMoved(std::int32_t oldIndex, std::int32_t newIndex);

    GuiListenerList<IGuiListBehavior> behaviors_;
    InputHandler inputHandler_{*this};
    std::array<float, 4> screenRect_{0.0f, 0.0f, 1.0f, 1.0f};
    std::array<std::int16_t, 4> margins_{};
    // Not a child once bound; destroyed with the list.
    GuiNode* template_ = nullptr;
    GuiNode* viewElement_ = nullptr;
    // A child; destroyed with the child list.
    ListScrollViewComponentNode* scrollView_ = nullptr;
    std::uint32_t decideMask_ = 0;
    float delayTime_ = 0.0f;
    float entryElapsed_ = 0.0f;
    std::int32_t defaultColumns_ = 0;
    std::int32_t defaultRows_ = 0;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::int32_t cursorIndex_ = 0;
    std::int32_t cursorLimit_ = -1;
    std::int16_t entryIndex_ = 0;
    std::int16_t entryLast_ = 0;
    std::uint8_t entryState_ = kEntryIdle;
    std::uint8_t effectType_ = 0;
    bool templateVisible_ = false;
    bool noCancelAnimation_ = false;
    bool keepLayout_ = false;
    bool noHoverAnimation_ = false;
    bool noItemAnimation_ = false;
    // The input options enableInput stores.
    bool keysOnly_ = false;
    bool sticksOnly_ = false;
    bool wrap_ = false;
    bool noDecide_ = false;
    bool cancelInput_ = false;
    bool checkSelectable_ = false;
    bool r3LongPress_ = false;
    bool itemInput_ = false;
    bool rightStick_ = false;
    bool entryOnCreateOff_ = false;
    bool entryForced_ = false;
    // Cleared while a reload reads the properties (see ListComponentNodeData).
    bool readingNames_ = true;
};

} // namespace tvn::gui
