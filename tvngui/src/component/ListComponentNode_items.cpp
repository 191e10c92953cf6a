// A list's items: creating, adding and deleting them through the list
// scroll view, their touch events passed on to the listeners and monitors,
// and the list's visible area those events are checked against.
#include "ListComponentNode.h"

#include <algorithm>
#include <limits>

#include "tvn/gui/GuiServices.h"
#include "tvn/gui/IGuiMonitor.h"
#include "ListItemComponentNode.h"
#include "ListScrollViewComponentNode.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/WidgetNode.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {
namespace {

// Converts value by value and keeps the order; a margin of -1 goes through as 65535.
ListMargins toListMargins(const std::array<std::int16_t, 4>& margins)
{
    // The list scroll view takes the same 16 bits unsigned.
    return ListMargins{static_cast<std::uint16_t>(margins[0]), static_cast<std::uint16_t>(margins[1]),
                       static_cast<std::uint16_t>(margins[2]), static_cast<std::uint16_t>(margins[3])};
}

// The nearest perspective widget node above `node`, or null.
const WidgetNode* perspectiveAncestor(const GuiNode& node)
{
    // Starts at the parent, so a perspective set on `node` itself does not count.
    for (GuiNode* ancestor = node.getParent(); ancestor != nullptr; ancestor = ancestor->getParent()) {
        const WidgetNode* widgetNode = ancestor->asWidgetNode();
        if (widgetNode != nullptr && widgetNode->isPerspective()) {
            return widgetNode;
        }
    }
    return nullptr;
}

} // namespace

// --- Creating, adding and deleting --------------------------------------------------

std::int32_t ListComponentNode::createItems(std::int32_t columns, std::int32_t rows, std::int32_t count)
{
    // Cursor and grid are stored before the scroll view is looked for, so a list without one still
    // keeps the requested columns and rows and answers -1.
    cursorIndex_ = 0;
    columns_ = columns;
    rows_ = rows;
    if (scrollView_ == nullptr) {
        return -1;
    }
    scrollView_->deleteAllItems();
    const ListMargins margins = toListMargins(margins_);
    const std::int32_t result = scrollView_->createItems(template_, margins, columns, rows, count, templateVisible_);
    // An item reports its loading only to a behavior it already has, so the list attaches itself
    // before the relayout below. An item takes one behavior, and this makes it the list.
    for (ListItemComponentNode* item : scrollView_->getItems()) {
        item->addBehavior(this);
    }
    // With the layout kept, the relayout runs first and the items are placed after it, so the grid
    // positions are the ones that last.
    if (keepLayout_) {
        scrollView_->relayoutRecursive();
        scrollView_->layoutItems(template_, margins, columns_, rows_, templateVisible_);
        scrollView_->fitContentSize(false);
    } else {
        // The new items' extent decides which axes scroll; without this a
        // filled list would not scroll until its next relayout.
        scrollView_->fitViewToItems();
        scrollView_->updateAxes();
    }
    if (!entryOnCreateOff_) {
        playEntryAnimation();
    }
    // An old index of -1 says there was no cursor before. Told last, when the items exist and are
    // laid out, so a monitor can look them up.
    tellCursorMoved(-1, cursorIndex_);
    return result;
}

std::int32_t ListComponentNode::createItemsByCount(std::int32_t count)
{
    // Fewer items than default columns make a single row just as wide as the count: 3 items with 4
    // default columns give 3 by 1.
    if (count < defaultColumns_) {
        return createItems(count, 1, count);
    }
    // Rounds up, so a partly filled row counts: 10 items in 4 columns give (10 + 3) / 4 = 3 rows.
    // Default columns below 1 take the default rows instead, which also avoids dividing by 0.
    const std::int32_t rows = defaultColumns_ < 1 ? defaultRows_ : (count + defaultColumns_ - 1) / defaultColumns_;
    return createItems(defaultColumns_, rows, count);
}

void ListComponentNode::storeGridFor(std::int32_t count)
{
    // The same shape rule as createItemsByCount(), but it only writes the two fields and leaves
    // the items alone. Keep the two in step, or a list that grew item by item gets another grid
    // than one created at once.
    if (count < defaultColumns_) {
        columns_ = count;
        rows_ = 1;
    } else if (defaultColumns_ <= 0) {
        columns_ = defaultColumns_;
        rows_ = defaultRows_;
    } else {
        columns_ = defaultColumns_;
        rows_ = (count + defaultColumns_ - 1) / defaultColumns_;
    }
}

void ListComponentNode::relayoutAfterChange()
{
    // Uses scrollView_ untested; addItem() and deleteItem() return before this when there is none.
    // The grid fields must already hold the new shape, since layoutItems() places by them.
    if (keepLayout_) {
        scrollView_->relayoutRecursive();
        scrollView_->layoutItems(template_, toListMargins(margins_), columns_, rows_, templateVisible_);
    } else {
        scrollView_->fitViewToItems();
        scrollView_->relayoutRecursive();
    }
    scrollView_->fitContentSize(true);
}

std::int32_t ListComponentNode::addItem(std::int32_t index)
{
    // The grid is worked out for the count after the addition, because the scroll view is handed
    // the new shape. A fifth item with 4 default columns turns 4 by 1 into 4 by 2.
    storeGridFor(getItemCount() + 1);
    if (scrollView_ == nullptr) {
        return -1;
    }
    const std::int32_t added =
        scrollView_->addItem(template_, toListMargins(margins_), columns_, rows_, index, templateVisible_, this);
    if (added < 0) {
        return added;
    }
    // Laid out before the listeners are told, so they find the new item in its final place. They
    // get the index the scroll view answered, which need not be the one asked for, and a null face
    // if no item is found there.
    relayoutAfterChange();
    ListItemComponentNode* item = itemAt(added);
    IGuiListItemComponent* face = item != nullptr ? item->asListItemFace() : nullptr;
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemAdded(this, added, face); });
    return added;
}

std::int32_t ListComponentNode::deleteItem(std::int32_t index)
{
    // Again the shape after the change: going from 5 items to 4 with 4 default columns drops the
    // second row.
    storeGridFor(getItemCount() - 1);
    if (scrollView_ == nullptr) {
        return -1;
    }
    const std::int32_t deleted =
        scrollView_->deleteItem(toListMargins(margins_), columns_, rows_, index, templateVisible_);
    if (deleted < 0) {
        return deleted;
    }
    relayoutAfterChange();
    // The listeners hear of it after the deletion and so get an index and no item.
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemDeleted(this, deleted); });
    return deleted;
}

void ListComponentNode::relayoutItems()
{
    // Places the items again by the stored template, margins and grid; neither listeners nor
    // monitors are told.
    if (scrollView_ == nullptr) {
        return;
    }
    scrollView_->layoutItems(template_, toListMargins(margins_), columns_, rows_, templateVisible_);
    scrollView_->fitViewToItems();
    scrollView_->fitContentSize(false);
}

ListItemComponentNode* ListComponentNode::itemAt(std::int32_t index) const
{
    // Null without a scroll view, so callers have a single null test for both cases.
    return scrollView_ != nullptr ? scrollView_->getItem(index) : nullptr;
}

void ListComponentNode::tellCursorMoved(std::int32_t oldIndex, std::int32_t newIndex)
{
    // Goes to the monitors only. The listeners learn of a cursor step through onCursorMoved() in
    // moveCursor(), and hear nothing from here when items are created.
    notifyMonitors([&](IGuiMonitor& monitor) { monitor.onListCursorMoved(this, oldIndex, newIndex); });
}

// --- The items' events -----------------------------------------------------------------

void ListComponentNode::playItemLabel(ListItemComponentNode* item, GuiLabel label)
{
    if (item != nullptr) {
        item->playAnimation(getLabel(label));
    }
}

void ListComponentNode::playOwnLabel(GuiLabel label)
{
    playAnimation(getLabel(label));
}

void ListComponentNode::onItemLoaded(ListItemComponentNode* item)
{
    // Listeners know this event as onItemCreated. The item sends it each time its relayout is
    // done, so a listener may hear it again for the same item.
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemCreated(item); });
}

void ListComponentNode::onItemCancel(ListItemComponentNode* item)
{
    // With either animation flag set, the test for a playing look is skipped as well, so the
    // listeners then hear of each cancel.
    if (!noCancelAnimation_ && !noItemAnimation_ && item != nullptr) {
        // A click or press look still playing is left to finish, and the
        // cancel then means nothing to the listeners.
        const NodeTimeLine* timeline = item->getTimeLine();
        if (timeline != nullptr && timeline->isPlaying()) {
            const orlet::OlQID playing = timeline->getCurrentLabel();
            if (playing == getLabel(GuiLabel::OnStart) || playing == getLabel(GuiLabel::DownStart)) {
                return;
            }
        }
        playItemLabel(item, GuiLabel::Off);
    }
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemCancel(item); });
}

void ListComponentNode::onItemClicked(ListItemComponentNode* item, std::int32_t x, std::int32_t y)
{
    // The look plays wherever the click lands; the area test decides only who is told. An item can
    // reach past the list's edge, and a click on that part is not reported.
    if (!noItemAnimation_) {
        playItemLabel(item, GuiLabel::OnStart);
    }
    if (isInListArea(x, y)) {
        tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemClicked(item); });
        // Once per click whatever the number of listeners, so the monitors
        // hear of it even when no menu listens.
        notifyMonitors([&](IGuiMonitor& monitor) { monitor.onListItemClicked(this, item, x, y); });
    }
    // Tested after the callbacks, because a click often closes the menu: if the list is no longer
    // visible, the scroll view's touch is ended here.
    if (!isVisibleInTree() && scrollView_ != nullptr) {
        scrollView_->endTouch();
    }
}

void ListComponentNode::onItemDown(ListItemComponentNode* item, std::int32_t x, std::int32_t y)
{
    // A press is passed on without an area test, unlike click, long press and release. A listener
    // can therefore hear a press with no release after it.
    if (!noItemAnimation_) {
        playItemLabel(item, GuiLabel::DownStart);
    }
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemDown(item); });
    notifyMonitors([&](IGuiMonitor& monitor) { monitor.onListItemDown(this, item, x, y); });
}

void ListComponentNode::onItemLongPressed(ListItemComponentNode* item, std::int32_t x, std::int32_t y)
{
    // Changes no look and does not reach the monitors.
    if (isInListArea(x, y)) {
        tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemLongPressed(item); });
    }
}

void ListComponentNode::onItemUp(ListItemComponentNode* item, std::int32_t x, std::int32_t y)
{
    // A release outside the area does nothing at all here: the item's look is left as it is and no
    // one is told.
    if (!isInListArea(x, y)) {
        return;
    }
    if (!noItemAnimation_) {
        playItemLabel(item, GuiLabel::Off);
    }
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemUp(item); });
}

void ListComponentNode::onItemIn(ListItemComponentNode* item, std::int32_t /*x*/, std::int32_t /*y*/)
{
    // The hover look plays on the list's own timeline, while leaving plays Off on the item. Either
    // flag turns both off; the listeners are told regardless.
    if (!noHoverAnimation_ && !noItemAnimation_) {
        playOwnLabel(GuiLabel::OverStart);
    }
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemIn(item); });
}

void ListComponentNode::onItemEnd(ListItemComponentNode* item)
{
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemEnd(item); });
}

void ListComponentNode::onItemOut(ListItemComponentNode* item, std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (!noHoverAnimation_ && !noItemAnimation_) {
        playItemLabel(item, GuiLabel::Off);
    }
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemOut(item); });
}

void ListComponentNode::onItemOver(ListItemComponentNode* item, std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (!noHoverAnimation_ && !noItemAnimation_) {
        playOwnLabel(GuiLabel::OverStart);
    }
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemOver(item); });
}

void ListComponentNode::onItemLeave(ListItemComponentNode* item, std::int32_t /*x*/, std::int32_t /*y*/)
{
    if (!noHoverAnimation_ && !noItemAnimation_) {
        playItemLabel(item, GuiLabel::Off);
    }
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemLeave(item); });
}

void ListComponentNode::onItemAdded(IGuiListComponent* list, std::int32_t index, IGuiListItemComponent* item)
{
    // Passes `list` on as it came. The list's own addItem() tells its listeners directly and does
    // not come through here.
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemAdded(list, index, item); });
}

void ListComponentNode::onItemDeleted(IGuiListComponent* list, std::int32_t index)
{
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemDeleted(list, index); });
}

// --- The list's area --------------------------------------------------------------------

bool ListComponentNode::isInListArea(std::int32_t x, std::int32_t y) const
{
    // Without a perspective above, the node's own hit test answers. Otherwise the point is checked
    // against screenRect_, so the answer is as fresh as the last updateScreenQuad().
    const WidgetNode* perspective = perspectiveAncestor(*this);
    if (perspective == nullptr) {
        return hitTest(x, y);
    }
    float d = 0.0f;
    const WidgetNode* widgetNode = const_cast<ListComponentNode*>(this)->findWidgetNodeAncestor();
    // The perspective offset moves the tested area down or up and leaves its width alone.
    if (widgetNode != nullptr && widgetNode->usesRenderTarget() && widgetNode->getSpareFlag()) {
        d = widgetNode->getPerspectiveOffsetY() * getWidgetScale();
    }
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    // Left and top are outside, right and bottom inside, so a point on an edge shared by two lists
    // belongs to one of them. With top 100, bottom 300 and d 20, y from 121 to 320 counts.
    return screenRect_[0] < px && px <= screenRect_[2] && screenRect_[1] + d < py && py <= screenRect_[3] + d;
}

void ListComponentNode::updateScreenQuad()
{
    // The base runs first, and its result stands when there is no perspective or no manager.
    ComponentNode::updateScreenQuad();
    const WidgetNode* perspective = perspectiveAncestor(*this);
    const GuiServices* manager = getGuiManager();
    if (perspective == nullptr || manager == nullptr) {
        return;
    }
    // The node's corners through the perspective's view, mapped to pixels.
    Matrix44 view = Matrix44::identity();
    perspective->getPerspectiveViewMatrix(view);
    const Matrix44 matrix = view * getWorldMatrix();
    const float halfWidth = manager->getScreenWidth() * 0.5f;
    const float halfHeight = manager->getScreenHeight() * 0.5f;
    const Pair& size = getSize();
    // Starting from the far ends lets the first corner set all four sides.
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::lowest();
    // The result is the upright box around the four projected corners, so for a tilted list it
    // also covers some ground outside the drawn shape.
    for (const auto& [cx, cy] : {std::pair{0.0f, 0.0f}, {size[0], 0.0f}, {0.0f, size[1]}, {size[0], size[1]}}) {
        // The corners lie at depth 0, so the matrix's third column drops out.
        float x = matrix.at(0, 0) * cx + matrix.at(0, 1) * cy + matrix.at(0, 3);
        float y = matrix.at(1, 0) * cx + matrix.at(1, 1) * cy + matrix.at(1, 3);
        float w = matrix.at(3, 0) * cx + matrix.at(3, 1) * cy + matrix.at(3, 3);
        // Setting w to 1 after the division lets the two formulas below serve both cases. A w of 0
        // or less is not divided by and goes into them as it is.
        if (w > 0.0f) {
            x /= w;
            y /= w;
            w = 1.0f;
        }
        // Both axes scale by the half height, so a unit is equally long on each, and y is turned
        // to count downwards. On a 1920 by 1080 screen, x 0.5 and y 0.5 with w 1 give 0.5 * 540 +
        // 960 = 1230 and 0.5 * 540 = 270.
        const float sx = x * halfHeight + w * halfWidth;
        const float sy = (w - y) * halfHeight;
        left = std::min(left, sx);
        right = std::max(right, sx);
        top = std::min(top, sy);
        bottom = std::max(bottom, sy);
    }
    screenRect_ = {left, top, right, bottom};
}

} // namespace tvn::gui
