// A list's pad input: the listeners' own input, the decide and cancel
// buttons, R3, and the cursor walk over the grid with the monitors asked at
// its edges; and paging the cursor a frame at a time. Runs every frame for
// every list in the manager's input list 2, so nothing here allocates.
#include "ListComponentNode.h"

#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/IGuiMonitor.h"
#include "ListItemComponentNode.h"
#include "ListScrollViewComponentNode.h"

namespace tvn::gui {
namespace {

// Navigation directions as the listeners hear them.
constexpr std::int32_t kNavigateUp = 0;
constexpr std::int32_t kNavigateDown = 1;
constexpr std::int32_t kNavigateRight = 2;
constexpr std::int32_t kNavigateLeft = 3;

// `value` brought into [0, size); size is above 0. Monitors may write any
// column or row, so this holds for every value, not only one lap out.
std::int32_t wrapInto(std::int32_t value, std::int32_t size)
{
    // The remainder takes the sign of `value`, so a negative one needs one more size added. With a
    // size of 4, -1 leaves -1 and becomes 3, -9 also leaves -1 and becomes 3, and 9 gives 1 at
    // once.
    const std::int32_t rest = value % size;
    return rest < 0 ? rest + size : rest;
}

} // namespace

// Each call replaces the whole set of flags: a bit missing from `mode` switches its option off, so
// a caller passes the full set and not a change to it.
void ListComponentNode::enableInput(std::uint32_t mode)
{
    inputHandler_.join(kInputList);
    keysOnly_ = (mode & kInputKeysOnly) != 0;
    sticksOnly_ = (mode & kInputSticksOnly) != 0;
    wrap_ = (mode & kInputWrap) != 0;
    noDecide_ = (mode & kInputNoDecide) != 0;
    cancelInput_ = (mode & kInputCancel) != 0;
    checkSelectable_ = (mode & kInputCheckSelectable) != 0;
    r3LongPress_ = (mode & kInputR3LongPress) != 0;
    itemInput_ = (mode & kInputItemInput) != 0;
    rightStick_ = (mode & kInputRightStick) != 0;
}

void ListComponentNode::disableInput()
{
    inputHandler_.leave();
}

bool ListComponentNode::handlePadInput(GuiNode* node, std::uint32_t on, std::uint32_t trigger, std::uint32_t repeat,
                                       std::uint32_t /*release*/)
{
    // onInput() sets this to true or leaves it alone, so it has to start as false. `trigger`
    // arrives there as word2 and `repeat` as word3.
    bool handled = false;
    onInput(node, on, trigger, repeat, handled);
    return handled;
}

// Offers the input in a fixed order: listeners, decide, item input, R3, cancel, cursor walk. The
// first step to take it ends the call, so moving a step changes which one wins a shared button.
// word2 carries the fresh presses, word3 the repeating ones.
void ListComponentNode::onInput(GuiNode* event, std::uint32_t /*word1*/, std::uint32_t word2, std::uint32_t word3,
                                bool& handled)
{
    // Stands before the focus and item checks, so the listeners hear the repeat word even from a
    // list that is empty or has no focus.
    if (word3 != 0) {
        bool taken = false;
        tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onListInput(event, word3, taken); });
        if (taken) {
            handled = true;
            return;
        }
    }
    const GuiServices* manager = getGuiManager();
    // navigate() uses the manager without testing it and relies on this check.
    if (!hasInputFocus() || manager == nullptr || getItemCount() == 0) {
        return;
    }
    ListItemComponentNode* cursorItem = itemAt(cursorIndex_);
    if (!noDecide_) {
        // A decide mask of the list's own replaces the manager's button altogether. Without one,
        // R3 joins the decide button while rightStick_ is set, and the R3 step further down then
        // no longer gets to see it.
        std::uint32_t mask = decideMask_;
        if (mask == 0) {
            mask = manager->getDecideButtonBit() | (rightStick_ ? kR3Bit : 0u);
        }
        if ((word2 & mask) != 0) {
            // The press is used up even when there is no item or hit area to click, so it does not
            // go on to the steps below.
            handled = true;
            if (cursorItem != nullptr && cursorItem->getCollisionNode() != nullptr) {
                cursorItem->getCollisionNode()->click();
            }
            return;
        }
    }
    // A press that no listener takes falls through, so it can still cancel or move the cursor.
    if (itemInput_ && word2 != 0 && cursorItem != nullptr) {
        bool taken = false;
        const std::int32_t index = cursorItem->getIndex();
        tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onCursorItemInput(event, index, word2, taken); });
        if (taken) {
            handled = true;
            return;
        }
    }
    // Reported on the press itself; no hold time is measured here.
    if (r3LongPress_ && (word2 & kR3Bit) != 0) {
        handled = true;
        if (cursorItem != nullptr) {
            tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onItemLongPressed(cursorItem); });
            // Asked after the listeners were told, since one of them may have hidden the list in
            // its answer.
            if (!isVisibleInTree() && scrollView_ != nullptr) {
                scrollView_->endTouch();
            }
        }
        return;
    }
    if (cancelInput_ && (word2 & manager->getCancelButtonBit()) != 0) {
        handled = true;
        if (cursorItem != nullptr) {
            tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onCursorCancel(event, cursorIndex_); });
        }
        return;
    }
    bool blocked = false;
    const std::int32_t newIndex = navigate(event, word2, word3, blocked);
    // Blocked is not the same as an unchanged index: a listener has dealt with the direction, so
    // the input is used up although the cursor stays.
    if (blocked) {
        handled = true;
        return;
    }
    // A negative limit means none. With a limit of 5 a step to 6 is refused and the input stays
    // unhandled.
    if (newIndex != cursorIndex_ && (cursorLimit_ < 0 || newIndex <= cursorLimit_)) {
        handled = true;
        moveCursor(event, newIndex);
    }
}

bool ListComponentNode::isAcceptable(std::int32_t column, std::int32_t row) const
{
    // Takes a column and row up to any distance outside the grid and tests the cell they fold
    // onto: column -1 of 4 is column 3 of the same row. columns_ and rows_ must be above 0.
    const std::int32_t index = wrapInto(row, rows_) * columns_ + wrapInto(column, columns_);
    const ListItemComponentNode* item = itemAt(index);
    return item != nullptr && item->isVisible() && (!checkSelectable_ || item->isItemEnabled());
}

std::int32_t ListComponentNode::navigate(GuiNode* event, std::uint32_t word2, std::uint32_t word3, bool& blocked)
{
    // Returns the index to go to, or cursorIndex_ for no move. The walk leaves column and row
    // unfolded when it crosses an edge, and that is how the edge checks further down know to ask
    // the monitors.
    const std::int32_t count = getItemCount();
    // A grid of no columns or rows (DefaultXNum 0 in a layout) has no cells
    // to walk to.
    if (count < 2 || columns_ <= 0 || rows_ <= 0) {
        return cursorIndex_;
    }
    const GuiServices& manager = *getGuiManager();
    const bool up = (manager.getUpInputMask(sticksOnly_, keysOnly_, rightStick_) & word3) != 0;
    const bool down = (manager.getDownInputMask(sticksOnly_, keysOnly_, rightStick_) & word3) != 0;
    const bool left = (manager.getLeftInputMask(sticksOnly_, keysOnly_, rightStick_) & word3) != 0;
    const bool right = (manager.getRightInputMask(sticksOnly_, keysOnly_, rightStick_) & word3) != 0;
    if (!(up || down || left || right)) {
        return cursorIndex_;
    }
    std::int32_t column = wrapInto(cursorIndex_, columns_);
    std::int32_t row = cursorIndex_ / columns_;
    // The listeners hear one direction even when two are held. With up and left together they hear
    // up, yet both walks below run.
    const std::int32_t direction = up ? kNavigateUp : down ? kNavigateDown : left ? kNavigateLeft : kNavigateRight;
    tellBehaviors(
        [&](IGuiListBehavior& behavior) { behavior.onCursorNavigate(event, direction, column, row, blocked); });
    if (blocked) {
        return cursorIndex_;
    }
    // Only a fresh press wraps; a held key stops at the edge and the
    // monitors decide.
    const bool wraps = wrap_ && word2 != 0;
    std::int32_t startColumn = 0;
    std::int32_t startRow = 0;
    bool pastEnd = false;
    if (rows_ > 1 && (up || down)) {
        startRow = row;
        bool found = false;
        if (up) {
            // Goes at most one lap past the top. With 3 rows, from row 1, it tries 0, -1, -2 and
            // -3, which fold to 0, 2, 1 and 0. Cells past the last item are stepped over.
            while (row > -rows_) {
                --row;
                const std::int32_t index = wrapInto(row, rows_) * columns_ + wrapInto(column, columns_);
                if (index >= 0 && index < count && isAcceptable(column, row)) {
                    found = true;
                    break;
                }
            }
        } else {
            while (row < 2 * rows_ - 1) {
                ++row;
                const std::int32_t index = wrapInto(row, rows_) * columns_ + wrapInto(column, columns_);
                if (index >= count) {
                    // Stepping down into the unfilled part of the last row ends on the last item.
                    // With 10 items in 4 columns, down from index 7 reaches cell 11 and the result
                    // is 9.
                    pastEnd = true;
                    break;
                }
                if (isAcceptable(column, row)) {
                    found = true;
                    break;
                }
            }
        }
        // Folding here keeps the row in range, so the monitors are not asked. Without wrapping,
        // down from the last of 3 rows leaves row at 3 and the edge check takes over.
        if (found && wraps) {
            row = wrapInto(row, rows_);
        }
    }
    if (columns_ > 1 && (left || right)) {
        startColumn = column;
        bool found = false;
        // Uses the row the vertical walk ended on, so a diagonal press tests cells of the new row.
        while (left ? column > -columns_ : column < 2 * columns_ - 1) {
            column += left ? -1 : 1;
            if (isAcceptable(column, row)) {
                found = true;
                break;
            }
        }
        if (found && wraps) {
            column = wrapInto(column, columns_);
        }
    }
    if (column < 0 || column >= columns_) {
        // Starts from the column the walk began in, so the cursor stays in its column when no
        // monitor writes another.
        std::int32_t newColumn = startColumn;
        notifyMonitors([&](IGuiMonitor& monitor) { monitor.onListHorizontalEdge(this, column, newColumn); });
        column = newColumn;
    }
    if (row < 0 || row >= rows_) {
        std::int32_t newRow = startRow;
        notifyMonitors([&](IGuiMonitor& monitor) { monitor.onListVerticalEdge(this, row, newRow); });
        row = newRow;
    }
    if (pastEnd) {
        return count - 1;
    }
    // The last remainder covers cells without an item: column 3 of row 2 in 4 columns is 11, which
    // with 10 items becomes 1.
    return (wrapInto(column, columns_) + wrapInto(row, rows_) * columns_) % count;
}

void ListComponentNode::moveCursor(GuiNode* event, std::int32_t newIndex)
{
    // The cursor is stored before anything is scrolled or told, so a listener that reads it back
    // gets the new index. The limit is not tested here; onInput() has done that.
    const std::int32_t oldIndex = cursorIndex_;
    cursorIndex_ = newIndex;
    if (ListItemComponentNode* item = itemAt(newIndex)) {
        scrollItemIntoView(item);
    }
    tellBehaviors([&](IGuiListBehavior& behavior) { behavior.onCursorMoved(event, newIndex); });
    // Once per move whatever the number of listeners, so the monitors follow
    // the cursor even when no menu listens.
    tellCursorMoved(oldIndex, newIndex);
}

void ListComponentNode::setCursorLimit(std::int32_t index)
{
    // The limit is cut to the items present at the time of the call: 25 with 10 items becomes 9.
    // In an empty list it becomes -1, which means no limit.
    const std::int32_t count = getItemCount();
    if (index >= 0 && index > count - 1) {
        index = count - 1;
    }
    cursorLimit_ = index;
}

// --- Paging --------------------------------------------------------------------------------

bool ListComponentNode::pageDown()
{
    if (scrollView_ == nullptr) {
        return false;
    }
    const std::int32_t first = scrollView_->findFirstVisibleItem();
    if (first < 0) {
        return false;
    }
    if (scrollView_->pageForward(cursorLimit_)) {
        // The cursor moves by as many items as the view did and so keeps its place in the frame:
        // if the first visible item goes from 0 to 8, a cursor on 2 goes to 10. The first item has
        // to be read before paging for this.
        cursorIndex_ += scrollView_->findFirstVisibleItem() - first;
    } else {
        // Without a limit the last item stands where the limit would.
        cursorIndex_ = cursorLimit_ >= 0 ? cursorLimit_ : getItemCount() - 1;
    }
    return true;
}

bool ListComponentNode::pageUp()
{
    if (scrollView_ == nullptr) {
        return false;
    }
    const std::int32_t first = scrollView_->findFirstVisibleItem();
    if (first < 0) {
        return false;
    }
    // The same shift as in pageDown(), here negative: first visible 8 to 0 takes a cursor on 10 to
    // 2. When the view cannot page back, list and cursor both go to the first item.
    if (scrollView_->pageBack(0)) {
        cursorIndex_ += scrollView_->findFirstVisibleItem() - first;
    } else {
        scrollView_->scrollToItem(0);
        cursorIndex_ = 0;
    }
    return true;
}

} // namespace tvn::gui
