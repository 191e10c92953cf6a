// A list scroll view's items against its frame: which stand in it, paging
// and centring the view on items, bringing an item into view, the animated
// page scroll and the paging-mode hooks of the scroll view's motion.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tvn/gui/GuiServices.h"
#include "ListItemComponentNode.h"
#include "ListScrollViewComponentNode.h"

namespace tvn::gui {
namespace {

// Switches items off while an auto-scroll runs.
constexpr std::uint16_t kAutoScrollFlag = 0x10;

} // namespace

GuiNode::Pair ListScrollViewComponentNode::framePosition(const ListItemComponentNode& item) const
{
    float x = 0.0f;
    float y = 0.0f;
    getScrollPosition(x, y);
    // The scroll position is the view's offset and falls as the view moves toward the end: an item
    // at y 300 with a scroll of -250 stands at 50 in the frame.
    return {item.getPosition()[0] + x, item.getPosition()[1] + y};
}

bool ListScrollViewComponentNode::isInsideFrame(const ListItemComponentNode& item) const
{
    const Pair position = framePosition(item);
    // Tests only the item's left top corner against the right and bottom edges, so an item cut off
    // by those edges counts as inside. Items before the frame pass too; callers ask about items
    // after the first visible one.
    return position[0] < getSize()[0] && position[1] < getSize()[1];
}

// --- Items in the frame --------------------------------------------------------------

std::int32_t ListScrollViewComponentNode::findFirstVisibleItem() const
{
    // Goes in list order and needs both axes at 0 or more. With items at y 0, 100 and 200 and a
    // scroll of -150, they stand at -150, -50 and 50, so the result is 2. The far edges are not
    // tested.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Pair position = framePosition(*items_[i]);
        if (position[0] >= 0.0f && position[1] >= 0.0f) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t ListScrollViewComponentNode::countFittingItems() const
{
    const std::int32_t first = findFirstVisibleItem();
    std::int32_t count = 0;
    // The first visible item is not counted. With a frame 250 high, no scroll and items at y 0,
    // 100, 200 and 300, the count is 2.
    for (std::int32_t i = first + 1; i < getItemCount() && isInsideFrame(*getItem(i)); ++i) {
        ++count;
    }
    return count;
}

// --- Paging and centring ---------------------------------------------------------------

bool ListScrollViewComponentNode::pageForward(std::int32_t limit)
{
    if (limit < 0 || limit >= getItemCount()) {
        // A limit outside the list means the last item. For an empty list it becomes -1, and the
        // missing first item ends the call below.
        limit = getItemCount() - 1;
    }
    const std::int32_t first = findFirstVisibleItem();
    if (first < 0 || first > limit) {
        return false;
    }
    for (std::int32_t i = first + 1; i <= limit; ++i) {
        const ListItemComponentNode& item = *getItem(i);
        if (!isInsideFrame(item)) {
            // The negated position puts the item's corner on the frame's origin. With a frame 250
            // high and items 100 apart from 0, item 3 is the first outside and the scroll becomes
            // -300.
            setScrollPosition(-item.getPosition()[0], -item.getPosition()[1]);
            return true;
        }
    }
    return false;
}

bool ListScrollViewComponentNode::pageBack(std::int32_t floor)
{
    if (floor < 0) {
        floor = 0;
    } else if (floor >= getItemCount()) {
        floor = getItemCount() - 1;
    }
    const std::int32_t first = findFirstVisibleItem();
    // With no visible item `first` is -1, which is below any valid floor, so the view does not
    // move.
    if (floor > first || first >= getItemCount()) {
        return false;
    }
    float x = 0.0f;
    float y = 0.0f;
    getScrollPosition(x, y);
    // View coordinates one frame before the current origin.
    const float boundX = -x - getSize()[0];
    const float boundY = -y - getSize()[1];
    // Searches backward from the nearest item, and reaching the bound on one axis is enough. With
    // a scroll of -500, a frame 250 high and items 100 apart, the bound is 250, so item 2 at 200
    // is taken. When none lies that far back, the view stays where it is.
    for (std::int32_t i = first - 1; i >= floor; --i) {
        const Pair& position = getItem(i)->getPosition();
        if (position[0] <= boundX || position[1] <= boundY) {
            setScrollPosition(-position[0], -position[1]);
            return true;
        }
    }
    return false;
}

void ListScrollViewComponentNode::scrollToItem(std::int32_t index)
{
    if (const ListItemComponentNode* item = getItem(index)) {
        setScrollPosition(-item->getPosition()[0], -item->getPosition()[1]);
    }
}

void ListScrollViewComponentNode::centerItem(std::int32_t index)
{
    if (const ListItemComponentNode* item = getItem(index)) {
        const Pair& frame = getSize();
        const Pair& size = item->getSize();
        const Pair& position = item->getPosition();
        // Places the item's middle on the frame's middle. With a frame of 400 and an item of 100
        // at 600, the scroll is 200 - 50 - 600 = -450, which leaves 150 on either side.
        setScrollPosition(frame[0] * 0.5f - size[0] * 0.5f - position[0],
                          frame[1] * 0.5f - size[1] * 0.5f - position[1]);
    }
}

void ListScrollViewComponentNode::scrollItemIntoView(float width, float height, IGuiNode* item)
{
    GuiNode* view = getViewNode();
    GuiNode* target = item != nullptr ? item->getNode() : nullptr;
    if (view == nullptr || target == nullptr || (!isHorizontal() && !isVertical())) {
        return;
    }
    // The item's place in the view: its position and its ancestors' below
    // the view. An item outside the view has none.
    Pair inView{0.0f, 0.0f};
    const GuiNode* node = target;
    // The view's own position is left out, because it is the scroll offset that reveal adds.
    // Ending on null means the walk passed the root without meeting the view.
    for (; node != nullptr && node != view; node = node->getParent()) {
        inView[0] += node->getPosition()[0];
        inView[1] += node->getPosition()[1];
    }
    if (node == nullptr) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    getScrollPosition(x, y);
    const Pair& size = target->getSize();
    // The frame coordinate the view must take on one axis, or the current
    // one when the item fits there already or is larger than the frame.
    const auto reveal = [](float viewAt, float place, float extent, float frame) {
        const float start = place + viewAt;
        if (frame <= extent || (start >= 0.0f && start + extent <= frame)) {
            return viewAt;
        }
        const float toFarEdge = frame - (start + extent) + viewAt;
        // Picks the edge that was crossed. With a frame of 200, an extent of 50 and the view at 0,
        // an item at 300 gives -150 and ends on the far edge. With the view at -300, an item at
        // 100 gives -100 and starts on the near edge.
        return toFarEdge > viewAt ? viewAt - start : toFarEdge;
    };
    if (isVertical()) {
        const float next = reveal(view->getPosition()[1], inView[1], size[1], height);
        if (next != view->getPosition()[1]) {
            setScrollPosition(x, next);
            // Keeps the new y for the horizontal step, which passes both coordinates and would
            // otherwise put the old y back.
            y = next;
        }
    }
    if (isHorizontal()) {
        const float next = reveal(view->getPosition()[0], inView[0], size[0], width);
        if (next != view->getPosition()[0]) {
            setScrollPosition(next, y);
        }
    }
}

void ListScrollViewComponentNode::pageScroll(bool towardStart)
{
    GuiNode* view = getViewNode();
    if (isAutoScrolling() || !getListFlag() || items_.empty() || view == nullptr ||
        (!isHorizontal() && !isVertical())) {
        return;
    }
    // The step is item 0's size without any margin, so it matches every page only when the items
    // are of equal size and stand edge to edge.
    const Pair& size = items_.front()->getSize();
    const Pair& position = view->getPosition();
    if (isHorizontal()) {
        // Moving toward the start raises the view's position: from -200 with a width of 100, the
        // target is -100. When both axes scroll, the horizontal one is used.
        setAutoScrollAxisTarget(0, towardStart ? position[0] + size[0] : position[0] - size[0]);
    } else {
        setAutoScrollAxisTarget(1, towardStart ? position[1] + size[1] : position[1] - size[1]);
    }
    startAutoScroll();
}

void ListScrollViewComponentNode::onScrollbarPage(ScrollbarComponentNode* /*bar*/, bool towardStart)
{
    if (!isEnabled() || isAutoScrollHeld()) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    getScrollPosition(x, y);
    const std::array<float, 2>& page = getViewDesignSize();
    const float sign = towardStart ? 1.0f : -1.0f;
    // Only one axis moves, and the vertical one comes first, the reverse of pageScroll. With y at
    // -300 and a page of 200, a click toward the start gives -100 and one toward the end -500.
    if (isVertical()) {
        setScrollPosition(x, y + sign * page[1]);
    } else if (isHorizontal()) {
        setScrollPosition(x + sign * page[0], y);
    }
}

// --- Paging mode: the scroll view's hooks -----------------------------------------------

void ListScrollViewComponentNode::adjustScrollMove(float& x, float& y)
{
    if (!getListFlag() || items_.empty()) {
        return;
    }
    const Pair& size = items_.front()->getSize();
    const std::array<float, 2>& start = getTouchStartPosition();
    const auto limit = [](float& value, float from, float step) {
        // The distance is measured from the position at touch down, not from the last move, so a
        // long drag cannot add up to more than one item. With a start of -200 and a step of 100,
        // -350 becomes -300 while -250 stays.
        if (std::fabs(value - from) > step) {
            value = value > from ? from + step : from - step;
        }
    };
    limit(x, start[0], size[0]);
    limit(y, start[1], size[1]);
}

bool ListScrollViewComponentNode::isAutoScrollSettledY() const
{
    // In a horizontal paging list pageScroll sets a target for axis 0 only, so the y axis is
    // reported as settled.
    return getListFlag() && isHorizontal();
}

void ListScrollViewComponentNode::setItemsSwitchedOff(bool off)
{
    for (ListItemComponentNode* item : items_) {
        item->setFlag(!off, kAutoScrollFlag);
    }
    // The list flag is read both at the start and at the stop of an auto-scroll. It must be the
    // same both times, or the view's own flag is not set back.
    if (getListFlag()) {
        setFlag(!off, kAutoScrollFlag);
    }
}

void ListScrollViewComponentNode::onAutoScrollStarted()
{
    setItemsSwitchedOff(true);
}

void ListScrollViewComponentNode::onAutoScrollStopped()
{
    // Undoes onAutoScrollStarted, so the two hooks must come in pairs.
    setItemsSwitchedOff(false);
}

void ListScrollViewComponentNode::onAutoScrollFinished()
{
    if (!getListFlag()) {
        return;
    }
    IGuiNode* page = nullptr;
    const GuiNode* view = getViewNode();
    // An item 0 without width gives no page (the quotient would be
    // infinite).
    if (view != nullptr && !items_.empty() && items_.front()->getSize()[0] > 0.0f) {
        const float moved = std::fabs(view->getPosition()[0] - getViewOrigin()[0]);
        // The added 1 makes up for a view that stops just short of an item. With items 100 wide
        // and a move of 199.5, 200.5 / 100 is cut to 2; without it the result would be 1.
        const auto index = static_cast<std::int64_t>((moved + 1.0f) / items_.front()->getSize()[0]);
        // A quotient past the last item leaves `page` null, and the behaviors are still told.
        if (index < getItemCount()) {
            page = items_[static_cast<std::size_t>(index)]->getNodeInterface();
        }
    }
    // A copy: a listener may leave the list while it is told.
    const std::vector<IGuiScrollviewBehavior*> behaviors = getBehaviors();
    for (IGuiScrollviewBehavior* behavior : behaviors) {
        behavior->onPageChanged(this, page);
    }
}

void ListScrollViewComponentNode::onDisableInputRegistration()
{
    const GuiServices* manager = getGuiManager();
    // While the manager reports the component as locked, the inertia keeps running. Without a
    // manager it is stopped.
    if (manager == nullptr || !manager->isComponentLocked()) {
        stopInertiaIfRunning();
    }
}

} // namespace tvn::gui
