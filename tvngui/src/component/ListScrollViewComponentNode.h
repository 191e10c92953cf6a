#pragma once
// The scroll view that holds a list's items or a log's lines: it clones a
// template into a grid or a flow, deletes items, answers which items stand
// in its frame, pages and centres the view on items and, with the list flag
// on, snaps drags and auto-scrolls to whole items and reports the page
// reached. Touch, wheel, key, bar and auto-scroll motion stay the scroll
// view's; this class only fills its hooks. Lists and logs make it from their
// view element; no factory does.
//
// Sources: ListScrollViewComponentNode.cpp (construction, making, placing
// and deleting items), ListScrollViewComponentNode_paging.cpp (visible
// items, paging, centring, the paging-mode hooks and the bars' page clicks).
#include <cstdint>
#include <vector>

#include "ScrollviewComponentNode.h"

namespace tvn::gui {

class IGuiListItemBehavior;
class ListItemComponentNode;

// Room around every item of a grid, in the order layout files give it.
struct ListMargins {
    std::uint16_t left = 0;
    std::uint16_t top = 0;
    std::uint16_t right = 0;
    std::uint16_t bottom = 0;
};

class ListScrollViewComponentNode : public ScrollviewComponentNode {
public:
    // Takes `source`'s children (as clones), parts and scroll settings; the
    // list and the log pass their view element.
    ListScrollViewComponentNode(GuiWidget* owner, GuiNode* parent, const GuiNode& source);
    // Frees the item list; attached items go with the view's children.
    ~ListScrollViewComponentNode() override;

    std::int32_t getKind() const override { return kKindNumberListScrollView; }

    // --- Making, placing and deleting items ----------------------------------
    // The grid form: columns × rows clones of `itemTemplate` (stopping at
    // `count` when it is above 0), attached to the view. 1; −1 without a
    // template.
    std::int32_t createItems(const GuiNode* itemTemplate, const ListMargins& margins, std::int32_t columns,
                             std::int32_t rows, std::int32_t count, bool showItems);
    // The single-line form: one clone stacked under the last item, kept in
    // the list only until attachItem. Null without a template.
    ListItemComponentNode* createItems(const GuiNode* itemTemplate, bool showItems);
    // Inserts a clone before `index` (−1 appends) and places every item
    // again; the item's index, −1 without a template.
    std::int32_t addItem(const GuiNode* itemTemplate, const ListMargins& margins, std::int32_t columns,
                         std::int32_t rows, std::int32_t index, bool showItems, IGuiListItemBehavior* behavior);
    // Removes and destroys the item at `index` and places the rest again;
    // the index, −1 on a bad index.
    std::int32_t deleteItem(const ListMargins& margins, std::int32_t columns, std::int32_t rows, std::int32_t index,
                            bool showItems);
    void deleteAllItems();
    // Attaches a line made by the single-line form to the view.
    void attachItem(std::int32_t index);
    // A flow of the items by their real sizes from the template's position.
    void layoutItems(const GuiNode* itemTemplate, const ListMargins& margins, std::int32_t columns, std::int32_t rows,
                     bool showItems);
    void swapItems(std::int32_t index, std::int32_t other);

    // --- The view and the frame ----------------------------------------------
    // The view's size becomes its children's extent.
    void fitViewToItems();
    void setFrameWidth(float width);
    void setFrameHeight(float height);

    // --- Items in the frame, paging and centring (…_paging.cpp) --------------
    // The first item whose frame position is at or right of and below the
    // frame's origin; −1 when none.
    std::int32_t findFirstVisibleItem() const;
    // The items after the first visible one that stand inside the frame, up
    // to the first that does not.
    std::int32_t countFittingItems() const;
    // The first item up to `limit` outside the frame becomes the view's
    // origin; true when it scrolled.
    bool pageForward(std::int32_t limit);
    // Back to the first item down to `floor` a frame or more before the
    // view's origin; true when it scrolled.
    bool pageBack(std::int32_t floor);
    void scrollToItem(std::int32_t index);
    void centerItem(std::int32_t index);
    // Scrolls as little as brings `item` inside a frame of width × height.
    void scrollItemIntoView(float width, float height, IGuiNode* item);
    // In paging mode, an animated move of one item toward the start or end.
    void pageScroll(bool towardStart);

    // A click on a bar's track: one view design size up or down.
    void onScrollbarPage(ScrollbarComponentNode* bar, bool towardStart) override;

    // --- Read by lists, logs and tests ---------------------------------------
    const std::vector<ListItemComponentNode*>& getItems() const { return items_; }
    std::int32_t getItemCount() const { return static_cast<std::int32_t>(items_.size()); }
    // Null outside the items.
    ListItemComponentNode* getItem(std::int32_t index) const;

protected:
    // Paging mode: a drag moves the view at most one item from where it
    // stood at touch down.
    void adjustScrollMove(float& x, float& y) override;
    bool isAutoScrollSettledY() const override;
    // Items (and in paging mode the view itself) are switched off while an
    // auto-scroll runs.
    void onAutoScrollStarted() override;
    void onAutoScrollStopped() override;
    // Paging mode: the behaviours hear onPageChanged with the item reached.
    void onAutoScrollFinished() override;
    // Input registration going off stops a running inertia.
    void onDisableInputRegistration() override;

private:
    // Grid placement of item k, j from (originX, originY); sets its column,
    // row and index.
    static void placeInGrid(ListItemComponentNode& item, float originX, float originY, const ListMargins& margins,
                            std::int32_t columns, std::int32_t column, std::int32_t row);
    // Every item placed again, row by row, from the origin.
    void placeAll(float originX, float originY, const ListMargins& margins, std::int32_t columns, std::int32_t rows,
                  bool showItems);
    ListItemComponentNode* cloneTemplate(const GuiNode& itemTemplate);
    // The item's position plus the scroll position.
    Pair framePosition(const ListItemComponentNode& item) const;
    bool isInsideFrame(const ListItemComponentNode& item) const;
    void setItemsSwitchedOff(bool off);

    std::vector<ListItemComponentNode*> items_;
};

} // namespace tvn::gui
