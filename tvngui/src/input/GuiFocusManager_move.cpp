// Focus movement and candidates: which collision nodes may take the cursor
// focus, the directional moves between them, the cover tests and the
// synthetic events sent to the focused node.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "FocusNodes.h"
#include "FocusSearch.h"
#include "../component/ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "GuiCollisionList.h"
#include "GuiFocusManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "../component/ListComponentNode.h"
#include "../component/ListItemComponentNode.h"
#include "tvn/gui/TouchRecord.h"
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui {

// --- Directional moves --------------------------------------------------------

void GuiFocusManager::moveUp()
{
    // The second argument is the direction's bit in the trigger mask; it has to match the
    // direction, because moveFocus uses it to tell a fresh press from a repeat.
    moveFocus(FocusDirection::Up, 0x1);
}

void GuiFocusManager::moveDown()
{
    moveFocus(FocusDirection::Down, 0x4);
}

void GuiFocusManager::moveLeft()
{
    moveFocus(FocusDirection::Left, 0x8);
}

void GuiFocusManager::moveRight()
{
    moveFocus(FocusDirection::Right, 0x2);
}

// The candidates are gathered anew for each move, so nodes that were shown, hidden or covered
// since the last one are taken into account. Without a target, or with the focused element as the
// result, nothing is sent and the focus stays.
void GuiFocusManager::moveFocus(FocusDirection direction, std::uint32_t bit)
{
    const std::vector<CollisionNode*> candidates = collectMoveCandidates();
    // Only a fresh press wraps around; an auto-repeat stops at the edge.
    const bool allowWrap = (triggerMask() & bit) != 0;
    CollisionNode* next = findNearest(direction, focus_.element, candidates, allowWrap);
    if (next == nullptr || focusnodes::elementOf(next) == focus_.element) {
        return;
    }
    sendLeave({focus_.element, focus_.scope});
    // The change sits between the two events because both are built from focus_: the leave needs
    // the old element there, the enter the new one.
    setFocusQuiet({focusnodes::elementOf(next), 0});
    sendEnter({focus_.element, focus_.scope});
    jumpCursor();
}

// The caller supplies the candidates, but findNearest filters them again, so nodes that cannot
// take the focus are harmless in the list.
CollisionNode* GuiFocusManager::findUp(IGuiNode* current, const std::vector<CollisionNode*>& candidates, bool allowWrap)
{
    return findNearest(FocusDirection::Up, current, candidates, allowWrap);
}

CollisionNode* GuiFocusManager::findDown(IGuiNode* current, const std::vector<CollisionNode*>& candidates,
                                         bool allowWrap)
{
    return findNearest(FocusDirection::Down, current, candidates, allowWrap);
}

CollisionNode* GuiFocusManager::findLeft(IGuiNode* current, const std::vector<CollisionNode*>& candidates,
                                         bool allowWrap)
{
    return findNearest(FocusDirection::Left, current, candidates, allowWrap);
}

CollisionNode* GuiFocusManager::findRight(IGuiNode* current, const std::vector<CollisionNode*>& candidates,
                                          bool allowWrap)
{
    return findNearest(FocusDirection::Right, current, candidates, allowWrap);
}

CollisionNode* GuiFocusManager::findNearest(FocusDirection direction, IGuiNode* current,
                                            const std::vector<CollisionNode*>& candidates, bool allowWrap)
{
    CollisionNode* from = focusnodes::collisionOf(current);
    if (from == nullptr) {
        return nullptr;
    }
    std::vector<FocusRect> rects;
    // rects and eligible grow together, so an index into one is valid for the other. With
    // candidates A, B and C and B rejected, index 1 means C; using it on candidates would pick B.
    std::vector<CollisionNode*> eligible;
    rects.reserve(candidates.size());
    eligible.reserve(candidates.size());
    for (CollisionNode* candidate : candidates) {
        // The starting node is left out, as it would otherwise compete with its own neighbours.
        if (candidate == from || !isFocusTarget(candidate)) {
            continue;
        }
        rects.push_back(getScreenRect(*candidate));
        eligible.push_back(candidate);
    }
    // The search works on rectangles alone and reports a negative index when nothing lies that
    // way.
    const std::int32_t index = findNearestInDirection(direction, getScreenRect(*from), rects, allowWrap);
    return index < 0 ? nullptr : eligible[static_cast<std::size_t>(index)];
}

// --- Candidates ---------------------------------------------------------------

std::vector<CollisionNode*> GuiFocusManager::collectMoveCandidates()
{
    // A copy: nothing here sends events, but callers do while walking it.
    const std::vector<CollisionNode*> walk = candidateList();
    std::vector<CollisionNode*> out;
    out.reserve(std::max(walk.size(), manager_.getScratchNodes(0).capacity()));
    // This node is left out of the moves even if it could otherwise take the focus.
    CollisionNode* decideTop = getDecideTop();
    for (CollisionNode* node : walk) {
        // List items are reached through their list, never on their own.
        if (!isFocusTarget(node) || focusnodes::listItemAbove(node) != nullptr ||
            focusnodes::widgetAbove(node) == nullptr || node == decideTop || isCovered(node, true, false)) {
            // The cover test comes last in the condition because it walks the whole cover list.
            // Covers that belong to list items do not count here.
            continue;
        }
        // A node directly under a scroll view is not a candidate itself; the nodes of the list's
        // visible items are taken in its place.
        GuiNode* parent = node->getParent();
        if (focusnodes::isScrollView(parent)) {
            collectScrollCandidates(parent, out);
        } else {
            out.push_back(node);
        }
    }
    // Stable, so equal keys keep the list's order and runs are reproducible.
    std::stable_sort(out.begin(), out.end(), [](const CollisionNode* a, const CollisionNode* b) {
        // Lower keys come first, so firstCandidate returns the target with the lowest key.
        return a->getPriorityKey() < b->getPriorityKey();
    });
    return out;
}

// The argument may be a scroll view or, in the recursion, a node inside a nested list; the nearest
// list at or above it is the one gathered. Results are added to out, which is not cleared.
void GuiFocusManager::collectScrollCandidates(GuiNode* scroll, std::vector<CollisionNode*>& out)
{
    ListComponentNode* list = focusnodes::listAtOrAbove(scroll);
    if (list == nullptr || list == scroll) {
        return;
    }
    std::vector<CollisionNode*> nodes;
    const std::int32_t count = list->getItemCount();
    for (std::int32_t i = 0; i < count; ++i) {
        ListItemComponentNode* item = focusnodes::itemAt(*list, i);
        // Items outside the visible window are left out, so an ordinary move enters the list at
        // something on screen.
        if (!isItemInView(item, list)) {
            continue;
        }
        nodes.clear();
        focusnodes::collectCollisions(item, nodes);
        // Both variables start afresh for each item. They steer which of its nodes are taken after
        // the first one.
        GuiNode* group = nullptr;
        bool recursed = false;
        for (CollisionNode* node : nodes) {
            if (!node->isFocusable() || !isInShownListItem(node)) {
                continue;
            }
            ListItemComponentNode* owner = focusnodes::listItemAbove(node);
            if (owner == item) {
                if (group != nullptr) {
                    // Once the first node is taken, later ones count only if they hang directly
                    // under its grandparent. With N1 and N2 under P, and N3 beside P under G, N1
                    // and N3 are taken and N2 is not.
                    if (node->getParent() == group) {
                        out.push_back(node);
                    }
                    continue;
                }
                // The first node of the item's own that follows a nested list is passed over,
                // once. For a nested list followed by A and B, the result holds the nested
                // candidates and B.
                if (recursed) {
                    recursed = false;
                    continue;
                }
                out.push_back(node);
                GuiNode* parent = node->getParent();
                if (parent == nullptr || parent == scroll) {
                    break;
                }
                group = parent->getParent();
            } else if (owner != nullptr && owner->getIndex() == 0 && focusnodes::listItemAbove(owner) == item &&
                       std::find(out.begin(), out.end(), node) == out.end()) {
                // A nested list is gathered once, through its first item.
                collectScrollCandidates(node, out);
                recursed = true;
            }
        }
    }
}

IGuiNode* GuiFocusManager::firstCandidate()
{
    // The list is already filtered and sorted, so the first node that passes the test is the
    // answer; an empty list gives null.
    for (CollisionNode* node : collectMoveCandidates()) {
        if (isFocusTarget(node)) {
            return focusnodes::elementOf(node);
        }
    }
    return nullptr;
}

// The button with the highest key wins, and on equal keys the later one in tree order. Buttons
// that can take the focus beat those that cannot, whatever their keys. For example, a non-target
// with key 50 gives way to a target with key 10, which gives way to a target with key 30; a later
// non-target with key 90 is ignored.
IGuiNode* GuiFocusManager::defaultFocusOfWidget(WidgetNode* widget)
{
    if (widget == nullptr) {
        return nullptr;
    }
    CollisionNode* winner = nullptr;
    std::int64_t bestKey = INT64_MIN;
    bool seenTarget = false;
    // Pre-order over the widget's subtree.
    std::vector<GuiNode*> pending{widget};
    while (!pending.empty()) {
        GuiNode* node = pending.back();
        pending.pop_back();
        // Children are pushed last to first, so the first child is popped first. The rule for
        // equal keys depends on this order.
        for (GuiNode* child = node->getLastChild(); child != nullptr; child = child->getPrevSibling()) {
            pending.push_back(child);
        }
        ButtonComponentNode* button = node->asButtonComponent();
        CollisionNode* hit = button != nullptr ? button->getCollisionNode() : nullptr;
        // Buttons inside list items are passed over, so a list entry does not become a widget's
        // default focus.
        if (hit == nullptr || focusnodes::listItemAbove(button) != nullptr) {
            continue;
        }
        const std::int64_t key = hit->getPriorityKey();
        if (isFocusTarget(hit)) {
            if (!seenTarget || key >= bestKey) {
                winner = hit;
                bestKey = key;
                seenTarget = true;
            }
        } else if (!seenTarget && !hit->isCursorAnchorDisabled() && key >= bestKey) {
            // This is a fallback for a widget in which no button can take the focus yet; the first
            // real target replaces it.
            winner = hit;
            bestKey = key;
        }
    }
    return winner != nullptr ? focusnodes::elementOf(winner) : nullptr;
}

// --- Cover tests --------------------------------------------------------------

bool GuiFocusManager::isCovered(CollisionNode* node, bool ignoreListItemCovers, bool ignoreOwnScrollers)
{
    // A node counts as covered when a visible node with the same or a higher key lies over it. The
    // user collisions, when there are any, replace the system list entirely; with neither there is
    // nothing to cover the node.
    const GuiCollisionList* systemList = manager_.getSystemCollisions();
    if (userCollisions_.empty() && systemList == nullptr) {
        return false;
    }
    // The system list is non-null here whenever it is used, because the test above has returned if
    // both sources were missing.
    const std::vector<CollisionNode*>& covers =
        userCollisions_.empty() ? systemList->getRegisteredNodes() : userCollisions_;
    const FocusRect rect = getScreenRect(*node);
    const std::int64_t key = node->getPriorityKey();
    const WidgetNode* widget = focusnodes::widgetAbove(node);
    for (CollisionNode* cover : covers) {
        // Equal keys are kept, so two overlapping nodes with the same key can cover each other.
        if (cover == node || cover->getPriorityKey() < key) {
            continue;
        }
        const WidgetNode* coverWidget = focusnodes::widgetAbove(cover);
        // Nodes outside any widget, hidden through the tree or with inherited flags set do not
        // hide anything.
        if (coverWidget == nullptr || !cover->isVisibleInTree() || cover->getInheritedFlags() != 0) {
            continue;
        }
        if (ignoreListItemCovers && focusnodes::listItemAbove(cover) != nullptr) {
            continue;
        }
        if (ignoreOwnScrollers && coverWidget == widget) {
            // The focused node's own scroll bar or list scroll view.
            GuiNode* parent = cover->getParent();
            if (parent != nullptr &&
                (parent->asScrollbarComponent() != nullptr || parent->getKind() == kKindNumberListScrollView) &&
                focusnodes::isAncestor(parent, node)) {
                continue;
            }
        }
        // The last argument tells coversRect whether cover and node belong to different widgets.
        if (coversRect(getScreenRect(*cover), rect, coverWidget != widget)) {
            return true;
        }
    }
    return false;
}

bool GuiFocusManager::isUnobstructed()
{
    CollisionNode* node = focus_.node != nullptr ? focus_.node->asCollisionNode() : nullptr;
    if (node == nullptr || focusnodes::widgetAbove(node) == nullptr) {
        return false;
    }
    // The flags are the reverse of those in collectMoveCandidates: list items do count as covers
    // here, while the focused node's own scroll bar or scroll view does not.
    return !isCovered(node, false, true);
}

// This is a different test from isCovered: it looks at the candidate list, skips nodes of the same
// widget and asks for a rectangle that contains the whole node. A partial overlap leaves the node
// uncovered.
bool GuiFocusManager::isUncovered(IGuiNode* element)
{
    CollisionNode* node = focusnodes::collisionOf(element);
    if (node == nullptr || !isFocusTarget(node)) {
        return false;
    }
    const FocusRect rect = getScreenRect(*node);
    const std::int64_t key = node->getPriorityKey();
    const WidgetNode* widget = focusnodes::widgetAbove(node);
    bool passed = false;
    for (CollisionNode* other : candidateList()) {
        if (other == node) {
            passed = true;
            continue;
        }
        if (focusnodes::widgetAbove(other) == widget || !isFocusTarget(other)) {
            continue;
        }
        const std::int64_t otherKey = other->getPriorityKey();
        // Position in the list breaks ties. If the node with key 5 is fourth, another node with
        // key 5 in second place is ignored, while one in seventh place can cover it.
        if (otherKey < key || (otherKey == key && !passed)) {
            continue;
        }
        if (getScreenRect(*other).contains(rect)) {
            return false;
        }
    }
    return true;
}

// --- List items -----------------------------------------------------------------

bool GuiFocusManager::isItemInView(ListItemComponentNode* item, ListComponentNode* list)
{
    focusnodes::ListWindow window;
    if (item == nullptr || list == nullptr || !focusnodes::measureListWindow(*list, *item, window)) {
        return false;
    }
    // With firstVisible 4, lowStart 2 and rowStart 6 the item is in view. A rowStart of 3 fails
    // the second half, a lowStart of 6 the first. A lowStart below 1 passes the first half
    // whatever is visible.
    return (window.firstVisible >= window.lowStart || window.lowStart < 1) && window.firstVisible <= window.rowStart;
}

bool GuiFocusManager::isInShownListItem(CollisionNode* node)
{
    if (node == nullptr || !node->isVisible() || node->isCursorAnchorDisabled() || node->getAlpha() <= 0.0f) {
        return false;
    }
    // The climb stops at the nearest list item and returns true before looking at that item's own
    // visibility. Hidden nodes between the two give false, and so does a node with no list item
    // above it.
    for (GuiNode* up = node->getParent(); up != nullptr; up = up->getParent()) {
        if (up->asListItemComponent() != nullptr) {
            return true;
        }
        if (!up->isVisible() || up->getAlpha() <= 0.0f) {
            return false;
        }
    }
    return false;
}

// --- Synthetic events -----------------------------------------------------------

CollisionNode* GuiFocusManager::resolveFocusNode(CollisionNode* node)
{
    // A node that sits directly under a button already is the hit area and is returned as it is.
    // Null stays null, which the four send methods take as nothing to send to.
    GuiNode* parent = node != nullptr ? node->getParent() : nullptr;
    if (parent == nullptr || parent->asButtonComponent() != nullptr) {
        return node;
    }
    // A node placed before a button takes the place of the button's hit area.
    for (GuiNode* sibling = node->getNextSibling(); sibling != nullptr; sibling = sibling->getNextSibling()) {
        ButtonComponentNode* button = sibling->asButtonComponent();
        CollisionNode* hit = button != nullptr ? button->getCollisionNode() : nullptr;
        // The first later sibling that qualifies wins; buttons that cannot take the focus are
        // passed over. Without one the node itself receives the event.
        if (hit != nullptr && isFocusTarget(hit)) {
            return hit;
        }
    }
    return node;
}

namespace {

// Events land just inside the top-left corner of the resolved node.
TouchRecord touchInside(const CollisionNode& target)
{
    TouchRecord touch;
    const auto& bounds = target.getScreenBounds();
    // The cast drops the fraction after the added unit, so a left edge of 10.6 gives x = 11, just
    // inside the node.
    touch.x = static_cast<std::int32_t>(bounds[0] + 1.0f);
    touch.y = static_cast<std::int32_t>(bounds[1] + 1.0f);
    return touch;
}

} // namespace

// The target is found from the request's element alone; the scope is not read in any of the four
// send methods.
void GuiFocusManager::sendDown(GuiFocusRequest request)
{
    if (CollisionNode* target = resolveFocusNode(focusnodes::collisionOf(request.element))) {
        target->pressAt(touchInside(*target));
    }
}

void GuiFocusManager::sendClick(GuiFocusRequest request)
{
    // The target is looked up again rather than kept from sendDown, so if the press changes which
    // buttons can take the focus, the click may reach another node.
    if (CollisionNode* target = resolveFocusNode(focusnodes::collisionOf(request.element))) {
        const TouchRecord touch = touchInside(*target);
        target->onClick(&touch);
    }
}

void GuiFocusManager::sendEnter(GuiFocusRequest request)
{
    if (CollisionNode* target = resolveFocusNode(focusnodes::collisionOf(request.element))) {
        const TouchRecord touch = touchInside(*target);
        target->enter(&touch, 1);
    }
}

void GuiFocusManager::sendLeave(GuiFocusRequest request)
{
    if (CollisionNode* target = resolveFocusNode(focusnodes::collisionOf(request.element))) {
        // A leave carries a default touch record instead of a point inside the node.
        const TouchRecord nowhere;
        target->leave(&nowhere, 1);
    }
}

} // namespace tvn::gui
