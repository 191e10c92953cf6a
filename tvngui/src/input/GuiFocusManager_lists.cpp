// Navigation inside lists, scroll views, sliders and attachment lists: the
// focus walks a list's grid of items and scrolls the list along, a slider is
// dragged step by step, an attachment list is stepped left and right.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "FocusNodes.h"
#include "FocusSearch.h"
#include "../component/AttachmentListComponentNode.h"
#include "../collision/CollisionNode.h"
#include "GuiFocusManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiTouchManager.h"
#include "../component/ListComponentNode.h"
#include "../component/ListItemComponentNode.h"
#include "../component/ListScrollViewComponentNode.h"
#include "../component/SliderBarComponentNode.h"
#include "tvn/gui/TouchRecord.h"

namespace tvn::gui {

namespace {

// These are bits of the repeat and trigger masks. moveUp, moveRight, moveDown and moveLeft pass
// the same values 0x1, 0x2, 0x4 and 0x8 as literals, so a change here has to be made there as
// well.
constexpr std::uint32_t kListUpBit = 0x1;
constexpr std::uint32_t kListRightBit = 0x2;
constexpr std::uint32_t kListDownBit = 0x4;
constexpr std::uint32_t kListLeftBit = 0x8;
// R3 on the pad: back to the first item.
constexpr std::uint32_t kListHomeBit = 0x2000;
// A slider repeat moves the thumb by this fraction of the range.
constexpr float kSliderStep = 0.05f;

// The first match in vector order wins, so the order in which the nodes were collected decides
// which of several shown nodes takes the focus. An empty vector gives null.
CollisionNode* firstShownOrNull(const std::vector<CollisionNode*>& nodes,
                                const std::function<bool(CollisionNode*)>& shown)
{
    auto found = std::find_if(nodes.begin(), nodes.end(), shown);
    return found != nodes.end() ? *found : nullptr;
}

} // namespace

// --- List moves -------------------------------------------------------------------

CollisionNode* GuiFocusManager::listUp(IGuiNode* element, IGuiNode* element2)
{
    // The first argument is where the move starts from, the second picks the list item to search.
    // navigateList passes the focused element for both, which asks for a full move.
    return listMove(FocusDirection::Up, element, element2);
}

CollisionNode* GuiFocusManager::listDown(IGuiNode* element, IGuiNode* element2)
{
    return listMove(FocusDirection::Down, element, element2);
}

CollisionNode* GuiFocusManager::listLeft(IGuiNode* element, IGuiNode* element2)
{
    return listMove(FocusDirection::Left, element, element2);
}

CollisionNode* GuiFocusManager::listRight(IGuiNode* element, IGuiNode* element2)
{
    return listMove(FocusDirection::Right, element, element2);
}

// The search widens in steps: nodes inside the item, then neighbouring items of its list, then
// neighbours in the lists around it. Two different elements make this a probe of the item around
// element2, which ends after the first step. Null tells the caller that there is no target that
// way. On a full move that crosses to another item, the lists around the new node are scrolled
// before it is returned, but the focus itself is left to the caller.
CollisionNode* GuiFocusManager::listMove(FocusDirection direction, IGuiNode* element, IGuiNode* element2)
{
    ListItemComponentNode* item = focusnodes::listItemAbove(focusnodes::nodeOf(element2));
    if (item == nullptr) {
        return nullptr;
    }
    std::vector<CollisionNode*> nodes;
    focusnodes::collectCollisions(item, nodes);
    if (nodes.empty()) {
        return nullptr;
    }
    // Inside the item first: the first node of each sibling group.
    std::vector<CollisionNode*> local;
    CollisionNode* shown = firstShownOrNull(nodes, [this](CollisionNode* node) { return isInShownListItem(node); });
    // The walk starts at the parent of the first shown node and goes forward through that parent's
    // siblings, so groups placed before it are not looked at. Without a shown node the local list
    // stays empty and findNearest has nothing to pick.
    for (GuiNode* group = shown != nullptr ? shown->getParent() : nullptr; group != nullptr;
         group = group->getNextSibling()) {
        CollisionNode* first = focusnodes::firstCollision(group);
        if (first != nullptr && focusnodes::elementOf(first) != element) {
            local.push_back(first);
        }
    }
    // Wrapping is off so that a move at the item's edge fails here and goes on to the next item,
    // instead of jumping to the opposite side of the same item.
    CollisionNode* found = findNearest(direction, element, local, false);
    if (found != nullptr) {
        return found;
    }
    // examineItem calls back into this method with a candidate item's element. Stopping here keeps
    // that probe inside the candidate; otherwise it would start an item walk of its own from
    // there.
    if (element != element2) {
        return nullptr;
    }
    // Then item to item, outwards through the enclosing lists.
    CollisionNode* node = focusnodes::collisionOf(element);
    // When the inner list has no further item, the step becomes the item that holds that list. For
    // example, Down on the last row of a list nested in item 2 of an outer list goes on with the
    // outer items from index 3. The starting node stays the same throughout, since examineItem
    // uses its place inside its own item.
    for (ListItemComponentNode* step = item; step != nullptr && found == nullptr;) {
        found = findItemFrom(direction, node, step);
        step = focusnodes::listItemAbove(focusnodes::listAbove(step));
    }
    if (found != nullptr) {
        // Every enclosing list scrolls the new focus into view, innermost first.
        for (ListItemComponentNode* holder = focusnodes::listItemAbove(found); holder != nullptr;
             holder = focusnodes::listItemAbove(holder)) {
            // A false result leaves this list where it is, and the loop still goes on to the lists
            // further out.
            std::array<float, 2> offset{};
            ListComponentNode* list = focusnodes::listAbove(holder);
            if (list != nullptr && listScrollOffset(offset, holder)) {
                list->setScrollPosition(offset[0], offset[1]);
            }
        }
    }
    return found;
}

// The search starts one index beyond the item, so the item itself is not examined again: from
// index 5, Down and Right begin at 6, Up and Left at 4. Vertical moves are also given the column,
// while horizontal ones stay within the row.
CollisionNode* GuiFocusManager::findItemFrom(FocusDirection direction, CollisionNode* node, ListItemComponentNode* item)
{
    ListComponentNode* list = focusnodes::listAbove(item);
    if (list == nullptr) {
        return nullptr;
    }
    const std::int32_t index = item->getIndex();
    switch (direction) {
    case FocusDirection::Down:
        return findItemBelow(node, item, list, index + 1, item->getColumn(), item->getRow());
    case FocusDirection::Up:
        return findItemAbove(node, item, list, index - 1, item->getColumn(), item->getRow());
    case FocusDirection::Left:
        return findItemLeft(node, item, list, index - 1, item->getRow());
    case FocusDirection::Right:
        return findItemRight(node, item, list, index + 1, item->getRow());
    }
    return nullptr;
}

// --- Item searches ------------------------------------------------------------------

CollisionNode* GuiFocusManager::examineItem(FocusDirection direction, CollisionNode* node,
                                            ListItemComponentNode* candidate)
{
    // A candidate is tried in three ways: its inside through listMove, then the node at the same
    // place as the current one, then its first shown node. Null tells the item searches to go on
    // to the next candidate.
    std::vector<CollisionNode*> nodes;
    focusnodes::collectCollisions(candidate, nodes);
    if (nodes.empty()) {
        return nullptr;
    }
    // A list nested in the item is entered through its own move.
    if (CollisionNode* nested = listMove(direction, focusnodes::elementOf(node), focusnodes::elementOf(nodes[0]))) {
        return nested;
    }
    // The focus keeps its place inside the item where it can.
    std::vector<CollisionNode*> own;
    focusnodes::collectCollisions(focusnodes::listItemAbove(node), own);
    const auto at = std::find(own.begin(), own.end(), node);
    // If the focus is on the third node of its item, place is 2 and nodes[2] of the candidate is
    // tried first. Moving down a column of rows with several buttons thus stays on the same
    // button. A node that is not found in its own item counts as place 0.
    const std::size_t place = at != own.end() ? static_cast<std::size_t>(at - own.begin()) : 0;
    if (place < nodes.size()) {
        if (isInShownListItem(nodes[place])) {
            return nodes[place];
        }
        // This node has just failed the shown test, so it is taken out before the remaining ones
        // are searched in order.
        nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(place));
    }
    return firstShownOrNull(nodes, [this](CollisionNode* each) { return isInShownListItem(each); });
}

// With three columns numbered row by row, a search from item 4 (row 1, column 1) starts at 5,
// skips it for its row, skips 6 for its column and examines 7. If 7 has nothing to focus, 8 is
// next, so the focus may drift to a higher column but not to a lower one.
CollisionNode* GuiFocusManager::findItemBelow(CollisionNode* node, ListItemComponentNode* item, ListComponentNode* list,
                                              std::int32_t start, std::int32_t column, std::int32_t row)
{
    if (node == nullptr || item == nullptr || list == nullptr) {
        return nullptr;
    }
    const std::int32_t count = list->getItemCount();
    for (std::int32_t i = std::max(start, 0); i < count; ++i) {
        // A missing item is skipped here, as in findItemAbove. The two horizontal searches end at
        // one instead.
        ListItemComponentNode* candidate = focusnodes::itemAt(*list, i);
        if (candidate == nullptr || candidate->getColumn() < column || candidate->getRow() <= row) {
            continue;
        }
        if (CollisionNode* found = examineItem(FocusDirection::Down, node, candidate)) {
            return found;
        }
    }
    return nullptr;
}

// This mirrors findItemBelow with both comparisons reversed. From item 4 of the same three-column
// grid it skips 3 and 2, examines 1 and then falls back to 0.
CollisionNode* GuiFocusManager::findItemAbove(CollisionNode* node, ListItemComponentNode* item, ListComponentNode* list,
                                              std::int32_t start, std::int32_t column, std::int32_t row)
{
    if (node == nullptr || item == nullptr || list == nullptr) {
        return nullptr;
    }
    // The start is capped at the last item. From item 0 it is -1, so the loop does not run and the
    // result is null; an empty list ends the same way.
    for (std::int32_t i = std::min(start, list->getItemCount() - 1); i >= 0; --i) {
        ListItemComponentNode* candidate = focusnodes::itemAt(*list, i);
        if (candidate == nullptr || candidate->getColumn() > column || candidate->getRow() >= row) {
            continue;
        }
        if (CollisionNode* found = examineItem(FocusDirection::Up, node, candidate)) {
            return found;
        }
    }
    return nullptr;
}

// Items without a target are stepped over, but the first item of another row ends the search. With
// three columns, Left from item 3 meets item 2 in the row above and returns null, so the focus
// does not slip to the end of the previous row and listMove can try the enclosing list.
CollisionNode* GuiFocusManager::findItemLeft(CollisionNode* node, ListItemComponentNode* item, ListComponentNode* list,
                                             std::int32_t start, std::int32_t row)
{
    if (node == nullptr || item == nullptr || list == nullptr) {
        return nullptr;
    }
    for (std::int32_t i = std::min(start, list->getItemCount() - 1); i >= 0; --i) {
        ListItemComponentNode* candidate = focusnodes::itemAt(*list, i);
        if (candidate == nullptr || candidate->getRow() != row) {
            return nullptr;
        }
        if (CollisionNode* found = examineItem(FocusDirection::Left, node, candidate)) {
            return found;
        }
    }
    return nullptr;
}

// The row rule of findItemLeft holds here too: with three columns, Right from item 2 meets item 3
// in the next row and gives null.
CollisionNode* GuiFocusManager::findItemRight(CollisionNode* node, ListItemComponentNode* item, ListComponentNode* list,
                                              std::int32_t start, std::int32_t row)
{
    if (node == nullptr || item == nullptr || list == nullptr) {
        return nullptr;
    }
    const std::int32_t count = list->getItemCount();
    for (std::int32_t i = std::max(start, 0); i < count; ++i) {
        ListItemComponentNode* candidate = focusnodes::itemAt(*list, i);
        if (candidate == nullptr || candidate->getRow() != row) {
            return nullptr;
        }
        if (CollisionNode* found = examineItem(FocusDirection::Right, node, candidate)) {
            return found;
        }
    }
    return nullptr;
}

// --- Scrolling ------------------------------------------------------------------------

bool GuiFocusManager::listScrollOffset(std::array<float, 2>& offset, IGuiNode* element)
{
    // The element may be a list item or anything inside one; for a nested list it resolves to the
    // outer item that holds it, which lets callers climb from list to list. False means that there
    // is nothing to scroll or the row could not be measured, and the offset is then left
    // untouched.
    GuiNode* node = focusnodes::nodeOf(element);
    if (node == nullptr) {
        return false;
    }
    ListItemComponentNode* item = node->asListItemComponent();
    if (item == nullptr) {
        item = focusnodes::listItemAbove(node);
    }
    ListComponentNode* list = focusnodes::listAbove(item);
    focusnodes::ListWindow window;
    if (item == nullptr || list == nullptr || !focusnodes::measureListWindow(*list, *item, window)) {
        return false;
    }
    const ListItemComponentNode* rowStart = focusnodes::itemAt(*list, window.rowStart);
    if (rowStart == nullptr) {
        return false;
    }
    const auto& rowPosition = rowStart->getPosition();
    if (window.lowStart >= window.firstVisible && window.lowStart > 0) {
        // Beyond the far edge: the row ends at the view's far edge.
        const auto& view = list->getSize();
        const auto& rowSize = rowStart->getSize();
        // With a view 300 high and a row at 400 that is 100 high, the offset is 300 - 400 - 100 =
        // -200, which puts the row at 200 to 300. Offsets become more negative as the list moves
        // towards later rows.
        offset = {view[0] - rowPosition[0] - rowSize[0], view[1] - rowPosition[1] - rowSize[1]};
        return true;
    }
    // For a row before the visible range, the row start is placed where the first item sits at
    // rest: with the first item at 0 and the row at 200, the offset is -200.
    if (window.rowStart < window.firstVisible) {
        const ListItemComponentNode* first = focusnodes::itemAt(*list, 0);
        if (first == nullptr) {
            return false;
        }
        offset = {first->getPosition()[0] - rowPosition[0], first->getPosition()[1] - rowPosition[1]};
        return true;
    }
    return false;
}

ListComponentNode* GuiFocusManager::findListOf(const GuiFocusRecord& record) const
{
    return focusnodes::listAtOrAbove(record.node);
}

// The leave event is built from focus_, so it has to go out before setFocus puts the new element
// there. The new focus gets scope 0.
void GuiFocusManager::handFocusTo(CollisionNode* node)
{
    sendLeave({focus_.element, focus_.scope});
    sendEnter({focusnodes::elementOf(node), 0});
    setFocus({focusnodes::elementOf(node), 0});
}

// --- The List state ---------------------------------------------------------------------

void GuiFocusManager::navigateList(float /*dt*/)
{
    // One direction is served per call, in the order up, down, left, right, and buttons are read
    // only when no direction is held. A press on two directions therefore moves along the first
    // one in that order.
    const std::uint32_t repeat = repeatMask();
    CollisionNode* next = nullptr;
    if ((repeat & kListUpBit) != 0) {
        // Null means that neither the item nor the lists around it have a target that way. The
        // focus then leaves the list through the ordinary move, which has its own candidates and
        // wrap rule. The other three directions work alike.
        if ((next = listUp(focus_.element, focus_.element)) == nullptr) {
            moveUp();
            return;
        }
    } else if ((repeat & kListDownBit) != 0) {
        if ((next = listDown(focus_.element, focus_.element)) == nullptr) {
            moveDown();
            return;
        }
    } else if ((repeat & kListLeftBit) != 0) {
        if ((next = listLeft(focus_.element, focus_.element)) == nullptr) {
            moveLeft();
            return;
        }
    } else if ((repeat & kListRightBit) != 0) {
        if ((next = listRight(focus_.element, focus_.element)) == nullptr) {
            moveRight();
            return;
        }
    }
    if (next != nullptr) {
        // Finding the focused element again counts as no move; going on would send it a leave and
        // an enter for nothing.
        if (focusnodes::elementOf(next) == focus_.element) {
            return;
        }
        handFocusTo(next);
        std::array<float, 2> offset{};
        // findListOf reads focus_, so this scroll has to come after handFocusTo has changed it.
        ListComponentNode* list = findListOf(focus_);
        if (list != nullptr && listScrollOffset(offset, focus_.element)) {
            list->setScrollPosition(offset[0], offset[1]);
        }
        return;
    }
    // While the cursor is still moving, decide, cancel and the idle handling all wait; the
    // directions above are served regardless.
    if (flags_.cursorMoving != 0) {
        return;
    }
    CollisionNode* focused = focus_.node != nullptr ? focus_.node->asCollisionNode() : nullptr;
    if ((triggerMask() & manager_.getDecideButtonBit()) != 0) {
        // If the focused node cannot take the focus, the press is dropped and the List state
        // stays. Otherwise press and click go out together in this one call, and the state returns
        // to Normal.
        if (isFocusTarget(focused)) {
            userCollisions_.clear();
            sendDown({focus_.element, focus_.scope});
            sendClick({focus_.element, focus_.scope});
            state_ = GuiFocusState::Normal;
        }
    } else if ((releaseMask() & manager_.getCancelButtonBit()) != 0) {
        // On the release, so the press does not also reach what the
        // restored focus opens.
        restoreFocus();
        userCollisions_.clear();
        state_ = GuiFocusState::Normal;
    } else if (flags_.stickScrollDisabled == 0) {
        handleListIdle();
    }
}

// This runs when no direction, decide or cancel was handled. It does one thing per call, and stick
// scrolling comes first, then the return to the first item, then bringing a lost focus back into
// view.
void GuiFocusManager::handleListIdle()
{
    ListComponentNode* list = focusnodes::listAtOrAbove(focus_.node);
    if (list == nullptr) {
        return;
    }
    GuiTouchManager* touch = manager_.getTouchManager();
    const std::int32_t sx = touch->getScrollX();
    const std::int32_t sy = touch->getScrollY();
    if (sx != 0 || sy != 0) {
        // The item is set only in mode 4 with a list item as the focus component. Without it
        // scrollListByStick still moves this list but does not pass the focus on to a neighbour in
        // it.
        ListItemComponentNode* item =
            focus_.mode == 4 && focus_.component != nullptr ? focus_.component->asListItemComponent() : nullptr;
        scrollListByStick(list, item, static_cast<float>(sx), static_cast<float>(sy));
        return;
    }
    CollisionNode* focused = focus_.node != nullptr ? focus_.node->asCollisionNode() : nullptr;
    if ((triggerMask() & kListHomeBit) == 0) {
        if (focused == nullptr || isFocusTarget(focused)) {
            return;
        }
        // The focus dropped out of view: every enclosing list brings it back.
        IGuiNode* element = focus_.element;
        // Each round scrolls one list and then takes that list as the element, so the next round
        // brings the outer item holding it into view. The loop ends when no list is left above.
        while (ListComponentNode* outer = focusnodes::listAbove(focusnodes::nodeOf(element))) {
            std::array<float, 2> offset{};
            if (listScrollOffset(offset, element)) {
                outer->setScrollPosition(offset[0], offset[1]);
            }
            element = focusnodes::elementOf(outer);
        }
        return;
    }
    // Going back to the start concerns the whole nest of lists, so the climb goes on until a list
    // has no other list above it.
    ListComponentNode* outermost = focusnodes::listAbove(focus_.node);
    while (ListComponentNode* outer = focusnodes::listAbove(outermost)) {
        outermost = outer;
    }
    if (outermost == nullptr) {
        return;
    }
    outermost->scrollToItem(0);
    // The subtree is walked with an explicit stack, so nested lists at any depth are put back to
    // item 0. The outermost list is on the stack too and gets centerItem after scrollToItem.
    std::vector<GuiNode*> pending{outermost};
    while (!pending.empty()) {
        GuiNode* node = pending.back();
        pending.pop_back();
        if (ListComponentNode* inner = node->asListComponent()) {
            inner->centerItem(0);
        }
        for (GuiNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            pending.push_back(child);
        }
    }
    // Items are tried in index order, so the focus lands on the first one that has a shown node.
    // If there is none, the lists stay scrolled back and the focus remains where it was.
    const std::int32_t count = outermost->getItemCount();
    std::vector<CollisionNode*> nodes;
    for (std::int32_t i = 0; i < count; ++i) {
        nodes.clear();
        focusnodes::collectCollisions(focusnodes::itemAt(*outermost, i), nodes);
        if (CollisionNode* first =
                firstShownOrNull(nodes, [this](CollisionNode* node) { return isInShownListItem(node); })) {
            handFocusTo(first);
            return;
        }
    }
}

void GuiFocusManager::scrollListByStick(ListComponentNode* list, ListItemComponentNode* item, float sx, float sy)
{
    if (list == nullptr) {
        return;
    }
    float x0 = 0.0f;
    float y0 = 0.0f;
    list->getScrollPosition(x0, y0);
    // The stick value is divided by five and subtracted: with y at -100 and sy at 50, the new
    // position is -110.
    list->setScrollPosition(x0 - sx / 5.0f, y0 - sy / 5.0f);
    float x1 = 0.0f;
    float y1 = 0.0f;
    // The position is read back because the list may not accept the requested one. If neither axis
    // has changed, the list could not move and the scroll is passed outwards.
    list->getScrollPosition(x1, y1);
    if (x1 == x0 && y1 == y0) {
        // At the end of a nested list the list around it scrolls instead.
        ListItemComponentNode* holder = focusnodes::listItemAbove(list);
        if (ListComponentNode* outer = focusnodes::listAbove(holder)) {
            scrollListByStick(outer, holder, sx, sy);
        }
        return;
    }
    const ListItemComponentNode* first = focusnodes::itemAt(*list, 0);
    if (item == nullptr || first == nullptr) {
        return;
    }
    const auto& view = list->getSize();
    const auto& firstAt = first->getPosition();
    const auto& firstSize = first->getSize();
    const auto& at = item->getPosition();
    CollisionNode* focused = focus_.node != nullptr ? focus_.node->asCollisionNode() : nullptr;
    // The comparisons below use the first item's size for the item's extent and the first item's
    // position as the origin of the list.
    CollisionNode* next = focused;
    // An item scrolled out of the view hands the focus to its neighbour.
    if (x1 < firstAt[0] - at[0]) {
        // With the first item at 0 and this one at 200, the limit is -200. At x1 = -210 the item
        // starts 10 before the near edge, so the focus goes on to the right.
        next = findItemRight(next, item, list, item->getIndex() + 1, item->getRow());
    } else if (x1 - view[0] > -at[0] - firstSize[0]) {
        // With a view 300 wide and an item at 400 that is 100 wide, the limit is -200. At x1 =
        // -190 the item ends at 310, beyond the far edge, so the focus goes back to the left.
        next = findItemLeft(next, item, list, item->getIndex() - 1, item->getRow());
    }
    // The vertical search starts from the node the horizontal one produced, but its index, row and
    // column are still those of the original item. If the horizontal search returned null, the
    // vertical one does too, and the focus stays.
    if (y1 < firstAt[1] - at[1]) {
        next = findItemBelow(next, item, list, item->getIndex() + 1, item->getColumn(), item->getRow());
    } else if (y1 - view[1] > -at[1] - firstSize[1]) {
        next = findItemAbove(next, item, list, item->getIndex() - 1, item->getColumn(), item->getRow());
    }
    if (next != nullptr && next != focused) {
        handFocusTo(next);
    }
}

// --- Scroll view entry ------------------------------------------------------------------

void GuiFocusManager::enterScrollList()
{
    // The focus should enter at what the player sees, so the first visible item is the starting
    // point when the focus component is a list scroll view. Otherwise the search starts at item 0.
    ListComponentNode* list = findListOf(focus_);
    if (list == nullptr || list->getItemCount() == 0) {
        return;
    }
    std::int32_t firstVisible = 0;
    if (focus_.component != nullptr && focus_.component->getKind() == kKindNumberListScrollView) {
        // The kind test above is what makes this static cast valid.
        firstVisible = static_cast<ListScrollViewComponentNode*>(focus_.component)->findFirstVisibleItem();
    }
    const std::int32_t count = list->getItemCount();
    std::vector<CollisionNode*> nodes;
    auto focusableIn = [&](std::int32_t index) -> CollisionNode* {
        nodes.clear();
        focusnodes::collectCollisions(focusnodes::itemAt(*list, index), nodes);
        return firstShownOrNull(nodes, [](CollisionNode* node) { return node->isFocusable(); });
    };
    CollisionNode* chosen = nullptr;
    // Visible and later items come first, earlier ones after that. With first visible item 4 and
    // ten items, this loop tries 4 to 9 and the next one 3 down to 0.
    for (std::int32_t i = std::max(firstVisible, 0); i < count && chosen == nullptr; ++i) {
        chosen = focusableIn(i);
    }
    for (std::int32_t i = std::min(firstVisible - 1, count - 1); i >= 0 && chosen == nullptr; --i) {
        chosen = focusableIn(i);
    }
    // No item has a focusable node, so the present focus is set again and no enter event is sent.
    if (chosen == nullptr) {
        setFocusRemembering({focus_.element, focus_.scope});
        return;
    }
    sendEnter({focusnodes::elementOf(chosen), 0});
    // In placed mode the chosen node gets its enter event, but neither the focus nor the stack
    // changes here.
    if (flags_.placedMode == 0) {
        // Cancel in the list returns here through the focus stack.
        if (flags_.focusChanged == 0 && focus_.element != nullptr) {
            // This has to happen before setFocus, while focus_ still holds the element to go back
            // to.
            focusStack_.push_back({focus_.element, focus_.scope});
        }
        setFocus({focusnodes::elementOf(chosen), 0});
    }
}

// --- Slider and attachment list ----------------------------------------------------------

float GuiFocusManager::sliderThumbX() const
{
    const SliderBarComponentNode* slider =
        focus_.component != nullptr ? focus_.component->asSliderBarComponent() : nullptr;
    // A shift of 0 asks for the knob's present place; dragSlider asks for the places one step to
    // either side through the same call. Without a slider the result is 0.
    return slider != nullptr ? slider->getKnobOffset(0.0f) : 0.0f;
}

// The slider is not set directly. Its collision node is told of a touch at the new knob place, so
// a pad step takes the same way as a dragging finger.
void GuiFocusManager::dragSlider(float /*dt*/)
{
    SliderBarComponentNode* slider = focus_.component != nullptr ? focus_.component->asSliderBarComponent() : nullptr;
    CollisionNode* focused = focus_.node != nullptr ? focus_.node->asCollisionNode() : nullptr;
    if (slider == nullptr || focused == nullptr) {
        return;
    }
    const std::uint32_t repeat = repeatMask();
    // A held direction ends the call, so decide and cancel are not looked at until it is let go.
    // With both directions held, left wins.
    if ((repeat & (kListLeftBit | kListRightBit)) != 0) {
        if (!isFocusTarget(focused)) {
            return;
        }
        TouchRecord touch{};
        // Left truncates, right rounds.
        touch.x = (repeat & kListLeftBit) != 0 ? static_cast<std::int32_t>(slider->getKnobOffset(-kSliderStep))
                                               : static_cast<std::int32_t>(slider->getKnobOffset(kSliderStep) + 0.5f);
        // Rounding lets a step of less than one unit still move the thumb. From 10, a step of 0.6
        // gives 9 to the left (9.4 truncated) and 11 to the right (10.6 + 0.5 truncated); plain
        // truncation to the right would give 10 again.
        focused->notifyMove(touch);
        return;
    }
    if (flags_.cursorMoving != 0) {
        return;
    }
    const bool decide = (triggerMask() & manager_.getDecideButtonBit()) != 0;
    const bool cancel = (releaseMask() & manager_.getCancelButtonBit()) != 0;
    // Decide acts on its press and cancel on its release, but both end the drag the same way. If
    // the node cannot take the focus, the drag state stays.
    if ((decide || cancel) && isFocusTarget(focused)) {
        userCollisions_.clear();
        // The click ends the press the decide started.
        sendClick({focus_.element, focus_.scope});
        state_ = GuiFocusState::Normal;
    }
}

void GuiFocusManager::adjustAttachmentList(float /*dt*/)
{
    AttachmentListComponentNode* list =
        focus_.component != nullptr ? focus_.component->asAttachmentListComponent() : nullptr;
    if (list == nullptr) {
        return;
    }
    const std::uint32_t repeat = repeatMask();
    const std::uint32_t trigger = triggerMask();
    // The attachment list's own convention: left is +1 (next), right −1.
    if ((repeat & kListLeftBit) != 0) {
        list->moveStep(true);
    } else if ((repeat & kListRightBit) != 0) {
        list->moveStep(false);
    } else if ((trigger & manager_.getDecideButtonBit()) != 0) {
        // The press and click go to the first focusable node of the list's current item, not to
        // the focused element. If the item has no such node, nothing is sent, but the state still
        // returns to Normal.
        userCollisions_.clear();
        std::vector<CollisionNode*> nodes;
        focusnodes::collectCollisions(list->getCurrentItem(), nodes);
        if (CollisionNode* entry = firstShownOrNull(nodes, [](CollisionNode* node) { return node->isFocusable(); })) {
            sendDown({focusnodes::elementOf(entry), 0});
            sendClick({focusnodes::elementOf(entry), 0});
        }
        state_ = GuiFocusState::Normal;
    } else if ((trigger & manager_.getCancelButtonBit()) != 0) {
        // Cancel acts on the press here, while navigateList and dragSlider wait for its release.
        userCollisions_.clear();
        state_ = GuiFocusState::Normal;
    } else if (flags_.stickScrollDisabled == 0) {
        // Only the sign of the stick value counts, so a call moves the list by one step however
        // far the stick is pushed.
        const std::int32_t sx = manager_.getTouchManager()->getScrollX();
        if (sx < 0) {
            list->moveStep(false);
        } else if (sx > 0) {
            list->moveStep(true);
        }
    }
}

} // namespace tvn::gui
