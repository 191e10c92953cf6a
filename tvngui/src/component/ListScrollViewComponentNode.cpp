// A list scroll view's items: construction from the view element, making
// items from a template (grid and single line), inserting, deleting,
// attaching, the flow layout, swapping, and sizing the view and the frame.
#include "ListScrollViewComponentNode.h"

#include <algorithm>

#include "orlet/OlLogger.h"
#include "../collision/CollisionNode.h"
#include "ListItemComponentNode.h"

namespace tvn::gui {
namespace {

// The template as a list item: a template of another type counts as none.
const ListItemComponentNode* asItemTemplate(const GuiNode* itemTemplate)
{
    // The cast is a query; it changes nothing.
    return itemTemplate != nullptr ? const_cast<GuiNode*>(itemTemplate)->asListItemComponent() : nullptr;
}

// Walks the sibling chain and compares pointers only, so `node` itself is never dereferenced. A
// null `node` gives false.
bool isChildOf(const GuiNode& parent, const GuiNode* node)
{
    for (const GuiNode* child = parent.getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (child == node) {
            return true;
        }
    }
    return false;
}

} // namespace

ListScrollViewComponentNode::ListScrollViewComponentNode(GuiWidget* owner, GuiNode* parent, const GuiNode& source)
    : ScrollviewComponentNode(owner, parent)
{
    // The children copied from `source` do not enter items_. That list starts empty and is filled
    // only by the two createItems forms and addItem.
    copyFrom(source);
}

ListScrollViewComponentNode::~ListScrollViewComponentNode()
{
    // Lines the single-line form made but nobody attached belong to no
    // child list: they would outlive the view.
    GuiNode* view = getViewNode();
    // The base class part is destroyed after this body, so the view can still be asked for its
    // children here. An item found among them must be left alone, or it would be deleted twice.
    // Without a view every item is deleted here.
    for (ListItemComponentNode* item : items_) {
        if (view == nullptr || !isChildOf(*view, item)) {
            delete item;
        }
    }
}

ListItemComponentNode* ListScrollViewComponentNode::getItem(std::int32_t index) const
{
    // The sign is tested before the cast to an unsigned type, which would turn -1 into a huge
    // index. Callers such as attachItem, swapItems and scrollToItem rely on the null to ignore a
    // bad index.
    return index >= 0 && index < getItemCount() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

ListItemComponentNode* ListScrollViewComponentNode::cloneTemplate(const GuiNode& itemTemplate)
{
    // The view is handed to clone, but the callers still add the copy to its child list
    // themselves. They also check first that there is a view.
    GuiNode* copy = itemTemplate.clone(getViewNode());
    ListItemComponentNode* item = copy != nullptr ? copy->asListItemComponent() : nullptr;
    if (item == nullptr) {
        // A copy of another type would have no owner, so it is destroyed here. When clone returned
        // null, the delete does nothing.
        delete copy;
    }
    return item;
}

// --- Grid placement ------------------------------------------------------------------

void ListScrollViewComponentNode::placeInGrid(ListItemComponentNode& item, float originX, float originY,
                                              const ListMargins& margins, std::int32_t columns, std::int32_t column,
                                              std::int32_t row)
{
    const Pair& size = item.getSize();
    const float left = margins.left;
    const float top = margins.top;
    // The step from cell to cell is the item's own size plus both margins, so columns line up only
    // when the items have equal sizes. With origin 0, left 5, right 3 and width 100, column 2
    // stands at 0 + 5 + 2 * 108 = 221.
    const float x = originX + left + static_cast<float>(column) * (size[0] + left + margins.right);
    const float y = originY + top + static_cast<float>(row) * (size[1] + top + margins.bottom);
    item.setPosition(x, y);
    // The index counts row by row: with 3 columns, row 2 and column 1 give 7.
    item.setGridPlace(column, row, row * columns + column);
}

void ListScrollViewComponentNode::placeAll(float originX, float originY, const ListMargins& margins,
                                           std::int32_t columns, std::int32_t rows, bool showItems)
{
    // Follows the order of items_ and stops when either the items or the cells run out. With 7
    // items in 3 columns and 2 rows, the last item is not touched and keeps its old position and
    // index.
    std::size_t next = 0;
    for (std::int32_t row = 0; row < rows && next < items_.size(); ++row) {
        for (std::int32_t column = 0; column < columns && next < items_.size(); ++column) {
            ListItemComponentNode& item = *items_[next++];
            placeInGrid(item, originX, originY, margins, columns, column, row);
            if (showItems) {
                item.prepareShow();
            }
        }
    }
}

// --- Making and deleting items -------------------------------------------------------

std::int32_t ListScrollViewComponentNode::createItems(const GuiNode* itemTemplate, const ListMargins& margins,
                                                      std::int32_t columns, std::int32_t rows, std::int32_t count,
                                                      bool showItems)
{
    if (asItemTemplate(itemTemplate) == nullptr) {
        orlet::OlLogger::warn("ListScrollViewComponentNode::createItems リスト項目が存在しない");
        return -1;
    }
    if (getViewNode() == nullptr) {
        return -1;
    }
    std::int32_t made = 0;
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < columns; ++column) {
            ListItemComponentNode* item = cloneTemplate(*itemTemplate);
            if (item == nullptr) {
                // Items made before the failure stay in items_ and in the view; nothing is rolled
                // back.
                return -1;
            }
            const Pair origin = item->getPosition();
            // Column, row and index count from this call's own loops, not from the items already
            // held. They match the place in items_ only when the list was empty before the call.
            placeInGrid(*item, origin[0], origin[1], margins, columns, column, row);
            if (showItems) {
                item->prepareShow();
            }
            items_.push_back(item);
            getViewNode()->appendChild(item, true);
            // A count of 0 or less never matches: the whole grid is made.
            if (++made == count) {
                // Stops in mid-row when needed: 4 columns, 3 rows and a count of 10 end at row 2,
                // column 1.
                return 1;
            }
        }
    }
    return 1;
}

ListItemComponentNode* ListScrollViewComponentNode::createItems(const GuiNode* itemTemplate, bool showItems)
{
    if (asItemTemplate(itemTemplate) == nullptr) {
        orlet::OlLogger::warn("ListScrollViewComponentNode::createItems リスト項目が存在しない");
        return nullptr;
    }
    // The view is required even though this form does not attach the line, because cloneTemplate
    // passes it to the clone.
    if (getViewNode() == nullptr) {
        return nullptr;
    }
    ListItemComponentNode* item = cloneTemplate(*itemTemplate);
    if (item == nullptr) {
        return nullptr;
    }
    // Read before the push below, so it equals the slot the new item will take.
    const std::int32_t index = getItemCount();
    item->setGridPlace(0, index, index);
    // Under the last line: consecutive lines stand one template y apart.
    float below = 0.0f;
    if (!items_.empty()) {
        below = items_.back()->getPosition()[1] + items_.back()->getSize()[1];
    }
    // The clone still has the template's position here, so its y acts as the gap. With a template
    // y of 10 and a height of 20, the lines stand at 10, 40 and 70.
    item->setPosition(item->getPosition()[0], item->getPosition()[1] + below);
    if (showItems) {
        item->prepareShow();
    }
    // Until attachItem is called, only this list holds the item, and the destructor or a delete
    // method must free it.
    items_.push_back(item);
    return item;
}

std::int32_t ListScrollViewComponentNode::addItem(const GuiNode* itemTemplate, const ListMargins& margins,
                                                  std::int32_t columns, std::int32_t rows, std::int32_t index,
                                                  bool showItems, IGuiListItemBehavior* behavior)
{
    if (asItemTemplate(itemTemplate) == nullptr) {
        orlet::OlLogger::warn("ListScrollViewComponentNode::addItem リスト項目が存在しない");
        return -1;
    }
    if (getViewNode() == nullptr) {
        return -1;
    }
    ListItemComponentNode* item = cloneTemplate(*itemTemplate);
    if (item == nullptr) {
        return -1;
    }
    // -1 appends; so does any index outside 0 .. count, which has no place
    // to go before.
    if (index < 0 || index > getItemCount()) {
        index = getItemCount();
    }
    // An index equal to the count inserts at the end. Items from `index` on move up one slot, and
    // their stored grid places are stale until placeAll runs.
    items_.insert(items_.begin() + index, item);
    if (behavior != nullptr) {
        item->addBehavior(behavior);
    }
    // The item becomes a child through an append whatever its index, so the order of the view's
    // children can differ from the order of items_.
    getViewNode()->appendChild(item, true);
    // With rows at 0 or less nothing is placed: the new item keeps the template's position, and
    // showItems has no effect.
    if (rows > 0) {
        // The new item has not been placed yet, so it still has the template's position, which is
        // the grid's origin. deleteItem gets no template and has to work the origin out from item
        // 0.
        const Pair origin = item->getPosition();
        placeAll(origin[0], origin[1], margins, columns, rows, showItems);
    }
    return index;
}

std::int32_t ListScrollViewComponentNode::deleteItem(const ListMargins& margins, std::int32_t columns,
                                                     std::int32_t rows, std::int32_t index, bool showItems)
{
    if (index < 0) {
        orlet::OlLogger::warn("ListScrollViewComponentNode::deleteItem index指定がおかしい");
        return -1;
    }
    if (items_.empty()) {
        orlet::OlLogger::warn("ListScrollViewComponentNode::deleteItem アイテムがないのに消そうとしている");
        return -1;
    }
    if (index >= getItemCount()) {
        orlet::OlLogger::warn("ListScrollViewComponentNode::deleteItem index指定がアイテム数を超えている");
        return -1;
    }
    GuiNode* view = getViewNode();
    // Item 0 stands at the grid's origin plus the left and top margins;
    // placing from its own position would shift the grid by them each time.
    const Pair first = items_.front()->getPosition();
    // `first` is a copy taken before the removal, so it stays valid even when item 0 is the one
    // deleted.
    ListItemComponentNode* item = items_[static_cast<std::size_t>(index)];
    if (view != nullptr) {
        // Detached before the delete, so that the view's child list does not keep a pointer to a
        // destroyed item.
        view->removeChild(item);
    }
    items_.erase(items_.begin() + index);
    // Detached, it belongs to no child list any more.
    delete item;
    if (items_.empty()) {
        if (view != nullptr) {
            // The view's other children would be left without an owner.
            std::vector<GuiNode*> rest;
            // Collected before the list is cleared, because the walk needs the sibling links,
            // which cannot be followed once the children are detached or deleted.
            for (GuiNode* child = view->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
                rest.push_back(child);
            }
            view->clearChildren();
            for (GuiNode* child : rest) {
                delete child;
            }
        }
    } else {
        // Undoes the margins placeInGrid added for column 0, row 0. With margins of 5 and item 0
        // at (25, 15), the origin is (20, 10), and the new item 0 lands on (25, 15) again. This
        // holds only if item 0 was placed by the grid with the same margins.
        placeAll(first[0] - margins.left, first[1] - margins.top, margins, columns, rows, showItems);
    }
    return index;
}

void ListScrollViewComponentNode::deleteAllItems()
{
    if (GuiNode* view = getViewNode()) {
        // Detaches all items before any is destroyed. Other children of the view stay, unlike in
        // deleteItem, which empties the view once the last item goes.
        for (ListItemComponentNode* item : items_) {
            view->removeChild(item);
        }
    }
    for (ListItemComponentNode* item : items_) {
        delete item;
    }
    items_.clear();
}

void ListScrollViewComponentNode::attachItem(std::int32_t index)
{
    GuiNode* view = getViewNode();
    if (ListItemComponentNode* item = getItem(index); view != nullptr && item != nullptr) {
        // The item also stays in items_. From here on the destructor finds it among the view's
        // children and leaves it to the view.
        view->appendChild(item, true);
    }
}

void ListScrollViewComponentNode::swapItems(std::int32_t index, std::int32_t other)
{
    ListItemComponentNode* a = getItem(index);
    ListItemComponentNode* b = getItem(other);
    if (a == nullptr || b == nullptr || a == b) {
        return;
    }
    // Position and grid place of `a` are saved first, because the calls below overwrite them
    // before `b` takes them over.
    const Pair positionA = a->getPosition();
    const Pair positionB = b->getPosition();
    const std::int32_t columnA = a->getColumn(), rowA = a->getRow(), indexA = a->getIndex();
    a->setPosition(positionB[0], positionB[1]);
    a->setGridPlace(b->getColumn(), b->getRow(), b->getIndex());
    b->setPosition(positionA[0], positionA[1]);
    b->setGridPlace(columnA, rowA, indexA);
    // The slots are exchanged along with the stored indexes, so an item whose index matched its
    // slot still does afterwards. The order of the view's children does not change.
    std::swap(items_[static_cast<std::size_t>(index)], items_[static_cast<std::size_t>(other)]);
}

// --- The flow layout -----------------------------------------------------------------

void ListScrollViewComponentNode::layoutItems(const GuiNode* itemTemplate, const ListMargins& margins,
                                              std::int32_t columns, std::int32_t rows, bool showItems)
{
    if (itemTemplate == nullptr) {
        return;
    }
    // Only the template's position is used, so a node of any type will do. Heights and margins are
    // summed apart, in rowHeights and offsetY, and the grid places of the items are not changed.
    const Pair origin = itemTemplate->getPosition();
    float rowHeights = 0.0f;
    float offsetY = 0.0f;
    std::size_t next = 0;
    for (std::int32_t row = 0; row < rows && next < items_.size(); ++row) {
        offsetY += margins.top;
        float widths = 0.0f;
        float offsetX = 0.0f;
        float rowHeight = 0.0f;
        bool placed = false;
        for (std::int32_t column = 0; column < columns && next < items_.size(); ++column) {
            ListItemComponentNode& item = *items_[next++];
            if (showItems && !item.isVisible() && !item.isShowPending()) {
                // Parked: it takes no room but keeps its column.
                item.setPosition(origin[0], origin[1]);
                continue;
            }
            if (!showItems) {
                const Pair extent = item.getChildrenExtent();
                // Must come before the placing below, which adds this width and height to the
                // row's sums.
                item.setSize(extent[0], extent[1]);
            }
            offsetX += margins.left;
            // With origin 0, left 2, right 3 and a first item 50 wide, the items stand at x 2 and
            // 50 + 7 = 57. With top 1, bottom 4 and a tallest item of 20, the next row stands at y
            // 20 + 6 = 26.
            item.setPosition(origin[0] + widths + offsetX, origin[1] + rowHeights + offsetY);
            widths += item.getSize()[0];
            rowHeight = std::max(rowHeight, item.getSize()[1]);
            offsetX += margins.right;
            placed = true;
        }
        if (placed) {
            rowHeights += rowHeight;
            offsetY += margins.bottom;
        } else {
            // A row of parked items takes no height, so the top margin added at its start is taken
            // back.
            offsetY -= margins.top;
        }
    }
}

// --- The view and the frame ------------------------------------------------------------

void ListScrollViewComponentNode::fitViewToItems()
{
    if (GuiNode* view = getViewNode()) {
        // Measures the view's children, whether or not they are list items. A line that was made
        // but not attached does not count.
        const Pair extent = view->getChildrenExtent();
        view->setSize(extent[0], extent[1]);
    }
}

void ListScrollViewComponentNode::setFrameWidth(float width)
{
    // The frame and its hit area take the new width, each keeping its own height. updateAxes comes
    // last, when both the frame and the view have their new sizes.
    setSize(width, getSize()[1]);
    if (CollisionNode* collision = getCollisionNode()) {
        collision->setSize(width, collision->getSize()[1]);
    }
    fitViewToItems();
    updateAxes();
}

void ListScrollViewComponentNode::setFrameHeight(float height)
{
    // The counterpart of setFrameWidth, with the same order of steps; the widths are kept.
    setSize(getSize()[0], height);
    if (CollisionNode* collision = getCollisionNode()) {
        collision->setSize(collision->getSize()[0], height);
    }
    fitViewToItems();
    updateAxes();
}

} // namespace tvn::gui
