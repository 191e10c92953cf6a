/*
 * Builds real GUI nodes that act as lists, button sets, carousels and tabs, so that view objects
 * can find them in a node tree and operate them through the usual interfaces. Constructors and
 * addPage create the children with new and append them to their node, which owns them from then
 * on; the vectors beside them are plain pointers for access by index. Operations coming from the
 * view objects change a stored index and are mostly recorded, while the place methods set a
 * starting state that leaves no record. Most of the remaining interface methods do nothing or
 * return a fixed value.
 */
#pragma once
// GUI nodes standing in for the GUI's list components in the view tests: real
// nodes (so they are elements and own their children) answering only what
// the view objects ask of a list and its items.
#include <cstdint>
#include <vector>

#include "../../../tvngui/src/component/ButtonComponentNode.h"
#include "tvn/gui/GuiNames.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeKind.h"
#include "tvn/gui/IGuiAttachmentListComponent.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace dravel::test::fakenodes {

using tvn::gui::GuiNode;

// A plain node named `name`, appended to `parent` (which owns it).
inline GuiNode* addNamedChild(GuiNode& parent, const char* name)
{
    // The node is created with its parent and then appended as well; the append is what hands over
    // ownership, so the caller must not delete the returned pointer.
    auto* child = new GuiNode(nullptr, &parent);
    // The name is turned into an id in the same way as for the list's template item, so both are
    // found by the same kind of lookup.
    child->setName(tvn::gui::makeQID(name, false));
    parent.appendChild(child, false);
    return child;
}

class FakeItem : public GuiNode, public tvn::gui::IGuiListItemComponent {
public:
    // The index is fixed at construction and is not updated later. List items receive their
    // position in the list, and a template receives -1.
    FakeItem(GuiNode* parent, std::int32_t index, bool enabled)
        : GuiNode(nullptr, parent), index_(index), enabled_(enabled)
    {
    }
    std::int32_t getKind() const override { return tvn::gui::kKindNumberListItem; }
    tvn::gui::IGuiListItemComponent* asListItemFace() override { return this; }

    void addBehavior(tvn::gui::IGuiListItemBehavior*) override {}
    void removeBehavior(tvn::gui::IGuiListItemBehavior*) override {}
    std::int32_t getColumn() const override { return 0; }
    std::int32_t getRow() const override { return 0; }
    std::int32_t getIndex() const override { return index_; }
    bool isSelected() const override { return false; }
    void* getUserData() const override { return nullptr; }
    // The value is discarded and getUserData stays null, so code that stores data in an item
    // cannot read it back here.
    void setUserData(void*) override {}
    void setCollisionEnabled(bool, std::int32_t, std::int32_t) override {}
    // This flag can be changed during a test to make single items unusable, for example with
    // list.item(2).setItemEnabled(false).
    void setItemEnabled(bool enabled) override { enabled_ = enabled; }
    bool isItemEnabled() const override { return enabled_; }
    std::int32_t getCollisionState() const override { return 0; }
    void setCollisionPriority(std::int32_t) override {}
    bool isCollisionEnabled() const override { return true; }

private:
    std::int32_t index_;
    bool enabled_;
};

// A grid of `columns` × `rows` items (fewer when `count` is smaller) whose
// cursor is the selection; selections and scrolls are recorded.
class FakeList : public GuiNode, public tvn::gui::IGuiListComponent {
public:
    // The grid size and the item count are independent. FakeList(3, 2, 5) reports 3 columns and 2
    // rows but has just the items 0 to 4, which leaves the last cell of the grid empty.
    FakeList(std::int32_t columns, std::int32_t rows, std::int32_t count) : columns_(columns), rows_(rows)
    {
        for (std::int32_t index = 0; index < count; ++index) {
            auto* item = new FakeItem(this, index, true);
            // The list's node takes ownership here; items_ below keeps a second pointer for access
            // by index.
            appendChild(item, false);
            items_.push_back(item);
        }
    }
    std::int32_t getKind() const override { return tvn::gui::kKindNumberList; }
    tvn::gui::IGuiListComponent* asListFace() override { return this; }

    // For tests, which know the count: the index is not checked and has to be in range. Code that
    // may ask for a missing item goes through getItem, which returns null for it.
    FakeItem& item(std::int32_t index) { return *items_[static_cast<std::size_t>(index)]; }
    std::vector<std::int32_t> selections;
    std::vector<std::int32_t> scrolls;

    std::int32_t getItemCount() override { return static_cast<std::int32_t>(items_.size()); }
    tvn::gui::IGuiListItemComponent* getItem(std::int32_t index) override
    {
        // The test for a negative index has to come before the cast to an unsigned type. With 5
        // items, -1 and 5 both give null.
        return index >= 0 && index < getItemCount() ? items_[static_cast<std::size_t>(index)] : nullptr;
    }
    void getGrid(std::int32_t& columns, std::int32_t& rows) const override
    {
        columns = columns_;
        rows = rows_;
    }
    std::int32_t getCursorIndex() const override { return cursor_; }
    // Every call is recorded, even one that sets the index the cursor already has, so a test can
    // tell "set again" from "not touched". The index is not limited to the existing items.
    void setCursorIndex(std::int32_t index) override
    {
        cursor_ = index;
        selections.push_back(index);
    }
    // Scrolling is recorded apart from selecting and does not move the cursor, so the two lists
    // can be checked independently.
    void scrollToItem(std::int32_t index) override { scrolls.push_back(index); }
    // Sets the cursor without recording it.
    void place(std::int32_t index) { cursor_ = index; }

    void addBehavior(tvn::gui::IGuiListBehavior*) override {}
    void removeBehavior(tvn::gui::IGuiListBehavior*) override {}
    // The creating methods make nothing and report 0. The items stay those made by the
    // constructor, and clearItems does not remove them either.
    std::int32_t createItems(std::int32_t, std::int32_t, std::int32_t) override { return 0; }
    std::int32_t createItemsByCount(std::int32_t) override { return 0; }
    std::int32_t createItemsGrid(std::int32_t, std::int32_t) override { return 0; }
    std::int32_t createDefaultItems() override { return 0; }
    std::int32_t addItem(std::int32_t) override { return 0; }
    std::int32_t deleteItem(std::int32_t) override { return 0; }
    void clearItems() override {}
    void swapItems(std::int32_t, std::int32_t) override {}
    tvn::gui::IGuiListItemComponent* getItemTemplate() override { return template_; }
    // A template item named `name`, kept out of the items.
    void addTemplate(const char* name)
    {
        // The template becomes a child of the list, so a search through the nodes can find it by
        // name, but it is not put into items_. The item count and getItem therefore do not see it.
        // A second call makes the newer template the one returned.
        template_ = new FakeItem(this, -1, true);
        template_->setName(tvn::gui::makeQID(name, false));
        appendChild(template_, false);
    }
    std::int32_t getDefaultColumns() const override { return columns_; }
    std::int32_t getDefaultRows() const override { return rows_; }
    void relayoutItems() override {}
    void setKeepLayout(bool) override {}
    void setItemsCollisionOption(bool) override {}
    tvn::gui::IGuiScrollviewComponent* getScrollview() override { return nullptr; }
    tvn::gui::IGuiNode* getScrollviewNode() override { return nullptr; }
    bool hasScrollbar() override { return false; }
    void centerItem(std::int32_t) override {}
    void scrollItemIntoView(tvn::gui::IGuiNode*) override {}
    void pageScroll(bool) override {}
    void getScrollPosition(float& x, float& y) override { x = y = 0.0f; }
    void setScrollPosition(float, float) override {}
    void setListFlag(bool) override {}
    void setPartsEnabled(bool) override {}
    void setWheelEnabled(bool) override {}
    void setResetButtonEnabled(bool) override {}
    bool isOperating() override { return false; }
    void setVisibleColumns(std::int32_t) override {}
    void setVisibleRows(std::int32_t) override {}
    void setListSize(float, float) override {}
    // Uses the checked access, so a cursor without an item gives null; that is the case for an
    // empty list, whose cursor starts at 0.
    tvn::gui::IGuiListItemComponent* getCursorItem() override { return getItem(cursor_); }
    void setCursorLimit(std::int32_t) override {}
    std::int32_t getCursorLimit() const override { return 0; }
    void setDecideMask(std::uint32_t) override {}
    bool pageDown() override { return false; }
    bool pageUp() override { return false; }
    void playEntryAnimation() override {}
    void setEntryOnCreate(bool) override {}
    void setNoCancelAnimation(bool) override {}
    void setNoHoverAnimation(bool) override {}
    void setNoItemAnimation(bool) override {}

private:
    std::int32_t columns_;
    std::int32_t rows_;
    std::int32_t cursor_ = 0;
    std::vector<FakeItem*> items_;
    FakeItem* template_ = nullptr;
};

// A button set of real buttons (its children); its selection is recorded.
class FakeButtonSet : public GuiNode, public tvn::gui::IGuiButtonSetComponent {
public:
    // The set has no parent of its own. Its first button counts as selected from the start, since
    // the selection begins at 0 even when count is 0.
    explicit FakeButtonSet(std::int32_t count)
    {
        for (std::int32_t index = 0; index < count; ++index) {
            // These are the library's own button nodes and not fakes, so the view objects work
            // with real button behaviour and state.
            auto* button = new tvn::gui::ButtonComponentNode(nullptr, this);
            appendChild(button, false);
            buttons_.push_back(button);
        }
    }
    std::int32_t getKind() const override { return tvn::gui::kKindNumberButtonSet; }
    tvn::gui::IGuiButtonSetComponent* asButtonSetFace() override { return this; }

    // The index is not checked; getButton below is the variant that answers null outside the
    // range.
    tvn::gui::ButtonComponentNode& button(std::int32_t index) { return *buttons_[static_cast<std::size_t>(index)]; }
    // Sets the selection without recording it.
    void place(std::int32_t index) { selected_ = index; }
    std::vector<std::int32_t> selections;

    void addBehavior(tvn::gui::IGuiButtonSetBehavior*) override {}
    void removeBehavior(tvn::gui::IGuiButtonSetBehavior*) override {}
    std::int32_t getButtonCount() const override { return static_cast<std::int32_t>(buttons_.size()); }
    std::int32_t findSelectedIndex() const override { return selected_; }
    // Just the index is stored and recorded. The buttons themselves are not told, so their own
    // state does not show which one is selected.
    void select(std::int32_t index) override
    {
        selected_ = index;
        selections.push_back(index);
    }
    void setReclickAllowed(bool) override {}
    void hideButton(std::int32_t) override {}
    void setTouchFilter(bool) override {}
    void setSwipeMode(bool, std::int32_t, float, float) override {}
    tvn::gui::IGuiButtonComponent* getButton(std::int32_t index) const override
    {
        return index >= 0 && index < getButtonCount() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
    }

private:
    std::vector<tvn::gui::ButtonComponentNode*> buttons_;
    std::int32_t selected_ = 0;
};

// A carousel of `count` items (its children) whose selected item is the
// cursor's; steps and selections are recorded.
class FakeAttachmentList : public GuiNode, public tvn::gui::IGuiAttachmentListComponent {
public:
    // Unlike the list and the button set, the carousel starts with no item selected, so a test
    // that needs one calls place first.
    explicit FakeAttachmentList(std::int32_t count)
    {
        for (std::int32_t index = 0; index < count; ++index) {
            auto* item = new FakeItem(this, index, true);
            appendChild(item, false);
            items_.push_back(item);
        }
    }
    std::int32_t getKind() const override { return tvn::gui::kKindNumberAttachmentList; }
    tvn::gui::IGuiAttachmentListComponent* asAttachmentListFace() override { return this; }

    FakeItem& item(std::int32_t index) { return *items_[static_cast<std::size_t>(index)]; }
    // -1 for no selected item.
    void place(std::int32_t index) { selected_ = index; }
    // One entry per step: true for a step to the next item, false for one back.
    std::vector<bool> steps;
    std::vector<std::int32_t> selections;

    void addBehavior(tvn::gui::IGuiAttachmentListBehavior*) override {}
    void removeBehavior(tvn::gui::IGuiAttachmentListBehavior*) override {}
    void setupItems(std::int32_t) override {}
    void clearItems() override {}
    void setupDefaultItems() override {}
    // Does not check the index, so the recorded value is exactly what the caller asked for,
    // including -1 to clear the selection.
    void selectItem(std::int32_t index) override
    {
        selected_ = index;
        selections.push_back(index);
    }
    void setItemsCollisionValue(std::int32_t) override {}
    // Reports success without changing the selected item. A test that needs the carousel to arrive
    // at another item has to place it there itself.
    bool moveStep(bool next) override
    {
        steps.push_back(next);
        return true;
    }
    // A negative index gives null here, but the upper end is not checked, so the placed index must
    // be below the item count. getSelectedItem goes through getItem and gives null at both ends.
    GuiNode* getSelectedNode() override { return selected_ >= 0 ? &item(selected_) : nullptr; }
    GuiNode* getFrontContainer() override { return nullptr; }
    tvn::gui::IGuiListItemComponent* getSelectedItem() override { return getItem(selected_); }
    std::int32_t getItemCount() const override { return static_cast<std::int32_t>(items_.size()); }
    // The default number equals the real count, so nothing in this fake distinguishes default
    // items from later ones.
    std::int32_t getDefaultNum() const override { return getItemCount(); }
    tvn::gui::IGuiListItemComponent* getItem(std::int32_t index) override
    {
        return index >= 0 && index < getItemCount() ? items_[static_cast<std::size_t>(index)] : nullptr;
    }
    tvn::gui::IGuiListItemComponent* getTemplate() override { return nullptr; }

private:
    std::vector<FakeItem*> items_;
    std::int32_t selected_ = -1;
};

// A tab whose pages are its children, made by addPage.
class FakeTabNode : public GuiNode, public tvn::gui::IGuiTabComponent {
public:
    // The parent is passed on to the node, but the constructor does not append the tab to it. With
    // a parent, a tab can be placed deeper in a node tree.
    explicit FakeTabNode(GuiNode* parent) : GuiNode(nullptr, parent) {}
    std::int32_t getKind() const override { return tvn::gui::kKindNumberTab; }
    tvn::gui::IGuiTabComponent* asTabFace() override { return this; }

    // Pages get their index from the order of the calls: the first is 0 and is selected from the
    // start. The returned node belongs to the tab and can take children of its own through
    // addNamedChild.
    GuiNode* addPage(const char* name)
    {
        GuiNode* page = addNamedChild(*this, name);
        pages_.push_back(page);
        return page;
    }

    void addBehavior(tvn::gui::IGuiTabBehavior*) override {}
    void removeBehavior(tvn::gui::IGuiTabBehavior*) override {}
    std::int32_t getTabCount() const override { return getPageCount(); }
    std::int32_t getSelectedIndex() const override { return selected_; }
    // Stores the index without a check and does not show or hide any page, so whether content is
    // on the open page has to be worked out from getSelectedIndex and getPage.
    void select(std::int32_t index) override { selected_ = index; }
    void hideTab(std::int32_t) override {}
    void setFixedTab(std::int32_t) override {}
    std::int32_t getPageCount() const override { return static_cast<std::int32_t>(pages_.size()); }
    tvn::gui::IGuiNode* getPage(std::int32_t index) const override
    {
        // Returns null outside the range, so a selection that points past the last page yields no
        // page instead of an invalid access.
        return index >= 0 && index < getPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
    }
    tvn::gui::IGuiButtonSetComponent* getButtonSet() const override { return nullptr; }
    void attachButtonSet(const orlet::OlQID&) override {}

private:
    std::vector<GuiNode*> pages_;
    std::int32_t selected_ = 0;
};

} // namespace dravel::test::fakenodes
