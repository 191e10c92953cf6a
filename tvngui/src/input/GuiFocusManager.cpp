// GuiFocusManager: the candidate lists, the focus record and its stack, the
// widgets that take the focus as they open, and the decide list.
#include "GuiFocusManager.h"

#include <algorithm>

#include "../base/GuiTeardownLog.h"
#include "FocusNodes.h"
#include "orlet/OlLogger.h"
#include "../component/ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiNode.h"
#include "../component/ListComponentNode.h"
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui {
namespace {

using focusnodes::collisionOf;
using focusnodes::elementOf;
using focusnodes::nodeOf;

// Visits the node before its children and stops at the first one accepted. `node` must not be
// null. The visitor may also collect on the way, as in setElementInputMask().
template <class Visit>
GuiNode* findPreOrder(GuiNode* node, const Visit& accept)
{
    if (accept(node)) {
        return node;
    }
    for (GuiNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (GuiNode* found = findPreOrder(child, accept)) {
            return found;
        }
    }
    return nullptr;
}

// The first collision node of the subtree (pre-order) that has a parent.
CollisionNode* firstInnerCollision(GuiNode* root)
{
    GuiNode* found = findPreOrder(
        root, [](GuiNode* node) { return node->asCollisionNode() != nullptr && node->getParent() != nullptr; });
    return found != nullptr ? found->asCollisionNode() : nullptr;
}

// Starts with the node itself, so a list passed in is its own answer, whereas nearestWidget()
// below starts with the parent.
ListComponentNode* nearestList(GuiNode* node)
{
    for (; node != nullptr; node = node->getParent()) {
        if (ListComponentNode* list = node->asListComponent()) {
            return list;
        }
    }
    return nullptr;
}

// A widget node passed in does not find itself but the widget around it. Null gives null, so the
// result of nodeOf() can be passed on unchecked.
WidgetNode* nearestWidget(GuiNode* node)
{
    for (GuiNode* up = node != nullptr ? node->getParent() : nullptr; up != nullptr; up = up->getParent()) {
        if (WidgetNode* widget = up->asWidgetNode()) {
            return widget;
        }
    }
    return nullptr;
}

template <class T>
void eraseFirst(std::vector<T>& list, const T& value)
{
    if (auto found = std::find(list.begin(), list.end(), value); found != list.end()) {
        list.erase(found);
    }
}

} // namespace

GuiFocusManager::GuiFocusManager(GuiServices& manager) : manager_(manager) {}

GuiFocusManager::~GuiFocusManager()
{
    noteTeardown("GuiFocusManager");
}

// --- Helpers ---------------------------------------------------------------------------------

bool GuiFocusManager::hasCursor() const
{
    // Without a cursor the functions that add candidates, focus widgets and decide elements return
    // at once, so pad focus collects nothing.
    return manager_.getCursor() != nullptr;
}

// Scope 1 confines the focus to nodes with the same owner as the focused one; other scopes do not
// restrict it. While nothing is focused scope 1 has no owner to compare with, and any focusable
// node passes.
bool GuiFocusManager::isFocusTarget(const CollisionNode* node) const
{
    if (node == nullptr || !node->isFocusable()) {
        return false;
    }
    return focus_.scope != 1 || focus_.node == nullptr || node->getOwner() == focus_.node->getOwner();
}

// The two lists are never merged: a single user candidate puts the whole system list out of use
// until the user list is empty again.
const std::vector<CollisionNode*>& GuiFocusManager::candidateList() const
{
    return userCollisions_.empty() ? systemCollisions_ : userCollisions_;
}

void GuiFocusManager::copyCandidates(std::vector<CollisionNode*>& out) const
{
    const std::vector<CollisionNode*>& list = candidateList();
    if (out.capacity() < list.size()) {
        // Sized like the manager's scratch node list, so later frames reuse it.
        out.reserve(std::max(list.size(), manager_.getScratchNodes(0).capacity()));
    }
    out.assign(list.begin(), list.end());
}

// Picks the nodes that may enter the system list. Under a button only the button's own collision
// node counts, visible or not; under a list item, scroll view or text input, or without a parent,
// the node must be visible. Nodes under other parents are refused.
bool GuiFocusManager::qualifiesForRegistration(const CollisionNode* node) const
{
    GuiNode* parent = node->getParent();
    if (parent == nullptr) {
        return node->isVisible();
    }
    if (ButtonComponentNode* button = parent->asButtonComponent()) {
        return button->getCollisionNode() == node;
    }
    const bool container = parent->asListItemComponent() != nullptr || parent->asScrollviewComponent() != nullptr ||
                           parent->asInputTextComponent() != nullptr;
    return container && node->isVisible();
}

// --- Candidates ------------------------------------------------------------------------------

void GuiFocusManager::addSystemCollision(CollisionNode* node)
{
    if (!hasCursor() || node == nullptr || !qualifiesForRegistration(node)) {
        return;
    }
    if (std::find(systemCollisions_.begin(), systemCollisions_.end(), node) == systemCollisions_.end()) {
        systemCollisions_.push_back(node);
    }
}

void GuiFocusManager::removeSystemCollision(CollisionNode* node)
{
    eraseFirst(systemCollisions_, node);
}

// Takes the node out of the user list, the stack, the decide list and the focus record. The system
// list is left to removeSystemCollision().
void GuiFocusManager::removeCollision(CollisionNode* node)
{
    IGuiNode* element = elementOf(node);
    eraseFirst(userCollisions_, node);
    // This has to come before popFocusStack() below, which could otherwise bring back the very
    // element being removed.
    std::erase_if(focusStack_, [element](const GuiFocusRequest& entry) { return entry.element == element; });
    if (auto found = std::find(decideCollisions_.begin(), decideCollisions_.end(), node);
        found != decideCollisions_.end()) {
        decideCollisions_.erase(found);
        // Leaving Decide here also lets the pop below adjust the state, since
        // followModeWithState() changes nothing while that state lasts.
        state_ = GuiFocusState::Normal;
    }
    // When the focused element itself goes, the focus falls back to the top of the stack; if that
    // is missing or no longer fit, the record is cleared.
    if (focus_.element == element && !popFocusStack()) {
        clearFocus();
    }
}

void GuiFocusManager::addUserCollision(IGuiNode* element)
{
    if (!hasCursor()) {
        return;
    }
    if (CollisionNode* node = collisionOf(element)) {
        // Added without a search for duplicates, so a node added twice has to be removed twice.
        // The order counts: pushFocusWidget() focuses the front entry.
        userCollisions_.push_back(node);
    }
}

void GuiFocusManager::removeUserCollision(IGuiNode* element)
{
    auto found = std::find_if(userCollisions_.begin(), userCollisions_.end(),
                              [element](CollisionNode* node) { return elementOf(node) == element; });
    if (found != userCollisions_.end()) {
        userCollisions_.erase(found);
    }
}

void GuiFocusManager::clearUserCollisions()
{
    userCollisions_.clear();
}

// Finds the one collision node that carries the mask: a button's own node, the node found inside a
// list item or text input, or else the element itself. If there is none, the call has no effect.
void GuiFocusManager::setElementInputMask(std::uint32_t bits, IGuiNode* element)
{
    GuiNode* node = nodeOf(element);
    if (node == nullptr) {
        return;
    }
    CollisionNode* target = nullptr;
    if (ButtonComponentNode* button = node->asButtonComponent()) {
        target = button->getCollisionNode();
    } else if (node->asListItemComponent() != nullptr || node->asInputTextComponent() != nullptr) {
        // The first focusable one, else the last one met.
        CollisionNode* last = nullptr;
        findPreOrder(node, [&](GuiNode* inner) {
            CollisionNode* collision = inner->asCollisionNode();
            if (collision == nullptr) {
                return false;
            }
            // Stored before the test, so when the walk stops `last` is the focusable node, and
            // when it runs through `last` is the final collision node in pre-order. That is why
            // the return value of findPreOrder() can be dropped.
            last = collision;
            return collision->isFocusable();
        });
        target = last;
    } else {
        target = node->asCollisionNode();
    }
    if (target != nullptr) {
        target->setInputMask(bits);
    }
}

// --- Focus record ----------------------------------------------------------------------------

void GuiFocusManager::classifyFocus()
{
    // Derives the mode from the surroundings of the focused node: 1 in a button, 2 in a slider
    // bar, 3 in a scroll view, 4 in a list item, 5 in an attachment list, 0 for none of these. The
    // component and list fields are written only where a mode supplies them and otherwise keep
    // earlier values, so read them only together with the mode.
    focus_.mode = 0;
    GuiNode* node = focus_.node;
    GuiNode* parent = node != nullptr ? node->getParent() : nullptr;
    if (parent == nullptr) {
        return;
    }
    if (parent->asListItemComponent() != nullptr) {
        focus_.mode = 4;
        focus_.component = parent;
        focus_.list = nearestList(node);
    } else if (parent->asAttachmentListComponent() != nullptr) {
        focus_.mode = 5;
        focus_.component = parent;
        // An attachment list is final. The other cases go on to the walk below, where an outer
        // list item or slider bar may replace their mode.
        return;
    } else if (parent->asScrollviewComponent() != nullptr) {
        focus_.mode = 3;
        focus_.component = parent;
        focus_.list = nearestList(node);
    } else if (parent->asButtonComponent() != nullptr) {
        focus_.mode = 1;
    }
    // The walk starts above the parent, which has been judged already, and the nearest list item
    // or slider bar decides. A node in a button inside a list item thus gets 1 first and ends with
    // 4.
    for (GuiNode* up = parent->getParent(); up != nullptr; up = up->getParent()) {
        if (up->asListItemComponent() != nullptr) {
            focus_.mode = 4;
            focus_.component = up;
            focus_.list = nearestList(node);
            return;
        }
        if (up->asSliderBarComponent() != nullptr) {
            focus_.mode = 2;
            focus_.component = up;
            return;
        }
    }
}

// Decide outranks the mode and stays until something else ends it. Otherwise mode 4 brings in
// List, and leaving mode 4 ends only List; SliderDrag and AttachmentList survive a change to
// another mode.
void GuiFocusManager::followModeWithState()
{
    if (state_ == GuiFocusState::Decide) {
        return;
    }
    if (focus_.mode == 4) {
        state_ = GuiFocusState::List;
    } else if (state_ == GuiFocusState::List) {
        state_ = GuiFocusState::Normal;
    }
}

// Replaces the focus without setting focusChanged, unlike setFocus(), and takes the element as
// given. The order is fixed: input focus moves while focus_.node is still the old node,
// classifyFocus() needs the new node, and followModeWithState() needs the new mode.
void GuiFocusManager::setFocusQuiet(GuiFocusRequest request)
{
    GuiNode* node = nodeOf(request.element);
    passInputFocus(focus_.node, node);
    focus_.element = request.element;
    focus_.scope = request.scope;
    focus_.node = node;
    classifyFocus();
    followModeWithState();
}

// Sets the state to Normal even from Decide, which is why resetFocus() checks for Decide before it
// calls this. The scope is kept, but it restricts nothing while no node is focused.
void GuiFocusManager::clearFocus()
{
    passInputFocus(focus_.node, nullptr);
    focus_.element = nullptr;
    focus_.node = nullptr;
    focus_.mode = 0;
    state_ = GuiFocusState::Normal;
}

void GuiFocusManager::passInputFocus(GuiNode* from, GuiNode* to)
{
    // The pad input belongs to every node at and above the focused one: a
    // list or a scroll view reads it only while the cursor focus lies inside.
    for (GuiNode* node = from; node != nullptr; node = node->getParent()) {
        node->setInputFocus(false);
    }
    // Runs second because the two chains usually share ancestors: those were switched off just
    // above and must end up on. With a null `to` the old chain simply stays off.
    for (GuiNode* node = to; node != nullptr; node = node->getParent()) {
        node->setInputFocus(true);
    }
}

// Accepts a whole component and narrows it to the collision node inside that takes the focus. If
// there is none, the previous focus stays and focusChanged is not set.
void GuiFocusManager::setFocus(GuiFocusRequest request)
{
    GuiNode* node = nodeOf(request.element);
    if (node == nullptr) {
        return;
    }
    if (ButtonComponentNode* button = node->asButtonComponent()) {
        node = button->getCollisionNode();
    } else if (node->asListItemComponent() != nullptr || node->asSliderBarComponent() != nullptr ||
               node->asScrollviewComponent() != nullptr) {
        node = firstInnerCollision(node);
    }
    if (node == nullptr) {
        return;
    }
    // The record gets the element of the node found, not the one asked for, so later comparisons
    // with focus_.element must use the inner element.
    setFocusQuiet({elementOf(node), request.scope});
    flags_.focusChanged = 1;
}

// Puts the old focus on the stack before moving on, so that restoreFocus() can return to it. In
// placed mode the request is dropped.
void GuiFocusManager::setFocusRemembering(GuiFocusRequest request)
{
    if (request.element == nullptr || flags_.placedMode != 0) {
        return;
    }
    // Only the first change is remembered while focusChanged stays set. With A focused, moving to
    // B and then to C before the flag is cleared leaves just A on the stack, and B is not returned
    // to.
    if (flags_.focusChanged == 0 && focus_.element != nullptr) {
        focusStack_.push_back({focus_.element, focus_.scope});
    }
    setFocus(request);
}

// Only the node's presence and focusability matter here: it is compared with its own owner, so the
// scope cannot rule it out.
void GuiFocusManager::refreshFocus()
{
    if (!isFocusTarget(focus_.node != nullptr ? focus_.node->asCollisionNode() : nullptr)) {
        resetFocus();
    }
}

// Looks at the top entry alone. If that is not a focus target it stays on the stack and false is
// returned, even when entries below it would do. The test uses the scope still in force, so under
// scope 1 the entry must share the current owner.
bool GuiFocusManager::popFocusStack()
{
    if (focusStack_.empty() || !isFocusTarget(collisionOf(focusStack_.back().element))) {
        return false;
    }
    const GuiFocusRequest top = focusStack_.back();
    setFocusQuiet(top);
    focusStack_.pop_back();
    return true;
}

// Returns to the remembered focus, or else to the first candidate; with neither, the record stays
// untouched. In placed mode nothing happens.
void GuiFocusManager::restoreFocus()
{
    if (flags_.placedMode != 0) {
        return;
    }
    // Read before the pop, which replaces the element. The cursor jumps only if there was a focus
    // to jump from.
    const bool hadFocus = focus_.element != nullptr;
    if (popFocusStack()) {
        // While the decide list has entries the state is left alone. Otherwise it is set from the
        // mode here, since followModeWithState() does not enter SliderDrag or AttachmentList by
        // itself.
        if (getDecideTop() == nullptr) {
            switch (focus_.mode) {
            case 2:
                state_ = GuiFocusState::SliderDrag;
                break;
            case 4:
                state_ = GuiFocusState::List;
                break;
            case 5:
                state_ = GuiFocusState::AttachmentList;
                break;
            default:
                state_ = GuiFocusState::Normal;
                break;
            }
        }
    } else {
        IGuiNode* first = firstCandidate();
        if (first == nullptr) {
            return;
        }
        setFocusQuiet({first, 0});
    }
    if (hadFocus) {
        jumpCursor();
    }
}

// During Decide a lack of candidates leaves the record as it is, because clearFocus() would end
// that state.
void GuiFocusManager::resetFocus()
{
    if (IGuiNode* first = firstCandidate()) {
        setFocusQuiet({first, 0});
    } else if (state_ != GuiFocusState::Decide) {
        clearFocus();
    }
}

// --- Widgets ---------------------------------------------------------------------------------

void GuiFocusManager::pushFocusWidget(WidgetNode* widget)
{
    // Lets a widget take the focus as it opens. A running slider drag or placed mode is not
    // interrupted.
    if (!hasCursor() || state_ == GuiFocusState::SliderDrag || flags_.placedMode != 0) {
        return;
    }
    // A list that is in use and still uncovered keeps its focus; only the decide check at the end
    // then applies.
    const bool keepList = state_ == GuiFocusState::List && focus_.element != nullptr && isUncovered(focus_.element);
    if (!keepList) {
        IGuiNode* picked = nullptr;
        if (userCollisions_.empty()) {
            auto under = std::find_if(focusStack_.begin(), focusStack_.end(), [widget](const GuiFocusRequest& entry) {
                return nearestWidget(nodeOf(entry.element)) == widget;
            });
            if (under != focusStack_.end()) {
                // The entries above the match are dropped so that it becomes the top, which is
                // what restoreFocus() tries. With A, B, C on the stack and B in this widget, C
                // goes, B is restored if it is still a focus target, and A remains.
                focusStack_.erase(under + 1, focusStack_.end());
                restoreFocus();
            }
            std::vector<CollisionNode*> candidates = collectMoveCandidates();
            for (CollisionNode* node : candidates) {
                // The first focus target in candidate order whose nearest widget is this one is
                // taken; nodes in a widget nested inside it do not count.
                if (isFocusTarget(node) && nearestWidget(node) == widget) {
                    picked = elementOf(node);
                    break;
                }
            }
        } else {
            // If the focus already lies on a user candidate nothing is to be moved, and the
            // function ends here, before the decide check too.
            if (std::any_of(userCollisions_.begin(), userCollisions_.end(),
                            [this](CollisionNode* node) { return elementOf(node) == focus_.element; })) {
                return;
            }
            picked = elementOf(userCollisions_.front());
        }
        if (picked != nullptr && picked != focus_.element) {
            // The first change since focusChanged was cleared starts a new round: the earlier
            // focus widgets are forgotten and the old focus goes on the stack. Further widgets
            // opening in the same round add to the list without stacking the focus again.
            if (flags_.focusChanged == 0) {
                focusWidgets_.clear();
                if (focus_.element != nullptr) {
                    focusStack_.push_back({focus_.element, focus_.scope});
                }
            }
            setFocus({picked, 0});
            // Erasing before adding moves a known widget to the end, so each stands in the list
            // once and the newest is last.
            eraseFirst(focusWidgets_, widget);
            focusWidgets_.push_back(widget);
        } else if (picked == nullptr && focus_.element == nullptr) {
            // The widget offers nothing and there is no focus to keep, so any candidate outside it
            // will do.
            resetFocus();
        }
    }
    // The steps above may have changed the state, so Decide is set again as long as the newest
    // decide node can take the focus.
    if (CollisionNode* top = getDecideTop(); top != nullptr && isFocusTarget(top)) {
        state_ = GuiFocusState::Decide;
    }
}

// Repeating a call with the same `on` changes nothing, so a widget is listed once and a single
// release is enough.
void GuiFocusManager::setReserved(WidgetNode* widget, bool on)
{
    auto found = std::find(reservedWidgets_.begin(), reservedWidgets_.end(), widget);
    if (on && found == reservedWidgets_.end()) {
        reservedWidgets_.push_back(widget);
    } else if (!on && found != reservedWidgets_.end()) {
        reservedWidgets_.erase(found);
    }
}

void GuiFocusManager::removeFocusWidget(WidgetNode* widget)
{
    eraseFirst(focusWidgets_, widget);
}

// --- Decide list -----------------------------------------------------------------------------

void GuiFocusManager::addDecideElement(IGuiNode* element)
{
    if (!hasCursor()) {
        return;
    }
    GuiNode* node = nodeOf(element);
    if (node == nullptr) {
        return;
    }
    CollisionNode* collision = focusnodes::firstCollision(node);
    if (collision == nullptr) {
        return;
    }
    // Set before the duplicate test, so adding a known element again still brings the Decide state
    // back, though it does not move that element to the top.
    state_ = GuiFocusState::Decide;
    if (std::find(decideCollisions_.begin(), decideCollisions_.end(), collision) != decideCollisions_.end()) {
        return;
    }
    // The node is offered as an ordinary candidate too. qualifiesForRegistration() may refuse it
    // there, but it joins the decide list either way.
    addSystemCollision(collision);
    decideCollisions_.push_back(collision);
}

void GuiFocusManager::removeDecideElement(IGuiNode* element)
{
    auto found = std::find_if(decideCollisions_.begin(), decideCollisions_.end(),
                              [element](CollisionNode* node) { return elementOf(node) == element; });
    if (found != decideCollisions_.end()) {
        decideCollisions_.erase(found);
        state_ = GuiFocusState::Normal;
    }
}

// The element added last is the one in force; null means that the list is empty.
CollisionNode* GuiFocusManager::getDecideTop() const
{
    return decideCollisions_.empty() ? nullptr : decideCollisions_.back();
}

// Asks the decide list and not the state, so pending decide elements count as busy even while the
// state is something else.
bool GuiFocusManager::isBusy() const
{
    return state_ == GuiFocusState::SliderDrag || !decideCollisions_.empty();
}

// Works out the target first and then makes the current position equal to it, which leaves the
// cursor no distance to travel.
void GuiFocusManager::snapCursor()
{
    setCursorTarget(cursorScale());
    cursorCurrent_ = cursorTarget_;
}

// --- Frame -----------------------------------------------------------------------------------

bool GuiFocusManager::syncWithSystem(bool earlierHasTargets, bool earlierPlacedMode)
{
    flags_.suspended = earlierHasTargets ? 1 : 0;
    flags_.cursorActive = earlierPlacedMode ? 0 : 1;
    const std::vector<CollisionNode*>& list = candidateList();
    // Only the list in use is asked, so system nodes do not count while there are user candidates.
    // An empty list gives false.
    return std::any_of(list.begin(), list.end(), [this](CollisionNode* node) { return isFocusTarget(node); });
}

void GuiFocusManager::dumpCounts() const
{
    orlet::OlLogger::info("focus collision count[system] %d", static_cast<int>(systemCollisions_.size()));
    orlet::OlLogger::info("focus collision count[user] %d", static_cast<int>(userCollisions_.size()));
    orlet::OlLogger::info("focus stack count %d", static_cast<int>(focusStack_.size()));
    orlet::OlLogger::info("focus widget count");
    orlet::OlLogger::info("focus decide count");
    orlet::OlLogger::info("focus reserve count");
}

} // namespace tvn::gui
