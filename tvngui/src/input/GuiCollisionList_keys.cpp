// GuiCollisionList: the passes that turn buttons and keys into node events:
// the component key pass, the shortcut buttons and the Escape key.
#include "GuiCollisionList.h"

#include <algorithm>
#include <array>

#include "../component/AttachmentListComponentNode.h"
#include "../component/ButtonComponentNode.h"
#include "../component/ButtonSetComponentNode.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiServices.h"
#include "../component/ComponentNode.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/IGuiEventListener.h"
#include "tvn/gui/IGuiMonitor.h"
#include "../component/ListComponentNode.h"
#include "../component/ListItemComponentNode.h"
#include "../component/MagneticSliderComponentNode.h"
#include "../component/ScrollviewComponentNode.h"
#include "../component/SliderBarComponentNode.h"

namespace tvn::gui {
namespace {

using Flag = CollisionNode::ComponentFlag;

// Inherited node flags that keep a node out of the key pass's top search.
constexpr std::uint32_t kKeySearchBlockFlags = 0x8 | 0x10;
// The event list whose listeners stand for menus, not nodes.
constexpr std::int32_t kMenuListIndex = 9;
// The event list whose listeners stand for component nodes.
constexpr std::int32_t kComponentListIndex = 8;

// The component flag a node of event list `index` carries.
Flag flagForList(std::int32_t index)
{
    // The order must match the event list numbers, since the index is used directly; it has to lie
    // between 0 and kEventListenerListCount - 1. Lists 0 and 1 share a flag, as do 3 and 4.
    static constexpr Flag kFlags[GuiServices::kEventListenerListCount] = {
        Flag::InScrollView, Flag::InScrollView, Flag::InList,           Flag::InButtonSet,
        Flag::InButtonSet,  Flag::InSlider,     Flag::InMagneticSlider, Flag::InAttachmentList,
        Flag::InComponent,  Flag::InMenu,       Flag::InButton,
    };
    return kFlags[index];
}

// Turns the various component pointers into plain GuiNode pointers, so belongsTo() can compare
// each of them with the listener's node. Null stays null.
GuiNode* asNode(GuiNode* node)
{
    return node;
}

// The component a node answers to in the key pass: the custom component
// whose focus group joined it, else the component it belongs to.
ComponentNode* owningComponent(const CollisionNode& node)
{
    // The group owner comes first, so a node that joined a custom component's focus group answers
    // to that component even if it belongs to another one.
    return node.getGroupOwner() != nullptr ? node.getGroupOwner() : node.getComponent();
}

// Whether `node` belongs to `listener` of event list `index`, with the
// visibility test that list asks for.
bool belongsTo(CollisionNode& node, IGuiEventListener& listener, std::int32_t index)
{
    // Callers must have passed isListenerLive() first. It rules out a null owner for all but the
    // menu list; with a null owner, a node lacking the ancestor in question would match, as null
    // equals null.
    GuiNode* owner = listener.getNode();
    switch (index) {
    case 0:
    case 1:
        // In each case ownership is compared first, so the visibility calls run only for nodes
        // that really belong to the listener.
        return asNode(node.findScrollviewAncestor()) == owner && node.isVisibleInTree() && node.isCenterInside();
    case 2:
        return asNode(node.findListAncestor()) == owner && node.isVisibleInTree();
    case 3:
    case 4:
        return asNode(node.findButtonSetAncestor()) == owner && node.isVisible();
    case 5:
        return asNode(node.findSliderAncestor()) == owner && node.isVisible();
    case 6:
        return asNode(node.findMagneticSliderAncestor()) == owner && node.isVisible();
    case 7:
        return asNode(node.findAttachmentListAncestor()) == owner && node.isVisible();
    case kComponentListIndex:
        return asNode(owningComponent(node)) == owner && node.isVisible() && node.isCenterInside();
    case kMenuListIndex:
        // Menu listeners are matched by menu and not by node. isListenerLive() has required a
        // menu, so a node without one cannot match here.
        return node.getMenu() == listener.getMenu() && node.isVisible() && node.isCenterInside();
    default:
        return asNode(node.findButtonAncestor()) == owner && node.isVisible();
    }
}

bool isListenerLive(IGuiEventListener& listener, std::int32_t index)
{
    // A menu listener is judged by its menu's active state, the others by whether their node is
    // visible through the tree. A listener without the object its list calls for is not live.
    if (index == kMenuListIndex) {
        GuiMenu* menu = listener.getMenu();
        return menu != nullptr && menu->isActive();
    }
    GuiNode* node = listener.getNode();
    return node != nullptr && node->isVisibleInTree();
}

// A node inside a list item only answers its shortcut while its list has
// that item as the current one.
bool isInCurrentItemOrNone(CollisionNode& node)
{
    ListItemComponentNode* item = node.findListItemAncestor();
    if (item == nullptr) {
        return true;
    }
    ListComponentNode* list = item->findListAncestor();
    // The list stores its current item as another type, so the item is converted before the
    // comparison. An item outside a list has no cursor to agree with and passes.
    return list == nullptr || list->getCursorItem() == item->asListItemFace();
}

} // namespace

// The template can be defined in this source file because both its users, dispatchShortcuts() and
// dispatchBackKey(), are here too. A call from another source file would find no definition to
// instantiate.
template <class Accepts>
CollisionNode* GuiCollisionList::pickTopTouchable(Accepts accepts) const
{
    const bool exclusiveMode = exclusiveNode_ != nullptr;
    CollisionNode* picked = nullptr;
    std::int64_t best = 0;
    for (CollisionNode* node : activeNodes_) {
        const std::int64_t key = node->getPriorityKey();
        // Comparing with >= makes the later of two equal keys win: keys 4, 9, 9 give the third
        // node. As `best` starts at 0, nodes with a negative priority are never picked.
        if (key >= best && accepts(*node) && node->isTouchable(exclusiveMode)) {
            picked = node;
            best = key;
        }
    }
    return picked;
}

// The input goes through three stages, and the first to handle it ends the pass: the capturing
// menu, then the monitors, then the component listeners themselves.
std::int32_t GuiCollisionList::dispatchKeys(GuiServices* manager, GuiTouchManager* touches)
{
    noteStep("collision.dispatchKeys");
    if (manager == nullptr || touches == nullptr || !manager->getPadFocusNavigation() ||
        !manager->hasEventListeners()) {
        return 0;
    }
    const std::uint32_t held = touches->getHeldMask();
    const std::uint32_t trigger = touches->getTriggerMask();
    const std::uint32_t release = touches->getReleaseMask();
    const std::uint32_t repeat = touches->getRepeatMask();
    const std::uint32_t fifth = touches->getFifthMask();
    // All five masks count, so a frame in which a button is only let go still gets through and the
    // listeners hear of the release.
    if ((held | trigger | release | repeat | fifth) == 0) {
        return 0;
    }
    // A menu that captures input sees the keys before any component.
    if (GuiMenu* menu = manager->findInputCaptureMenu();
        menu != nullptr && menu->notifyRawInput(held, trigger, repeat)) {
        return 1;
    }
    collectKeyPairs(*manager);
    if (offerToMonitors(*manager, *touches)) {
        return 1;
    }
    bool handled = false;
    // By index: a handler may destroy a node, which drops its pair.
    for (std::size_t i = 0; i < keyPairs_.size() && !handled; ++i) {
        // A copy, because the handler may destroy a node and shrink keyPairs_ during the call; a
        // reference into the vector could then name another pair or none.
        const KeyPair pair = keyPairs_[i];
        if (pair.node->isEnabled()) {
            // `handled` is set by the listener through a reference, and the loop condition stops
            // at the first one that does so.
            pair.listener->handleInput(pair.listener->getNode(), held, trigger, repeat, release, handled);
        }
    }
    return handled ? 1 : 0;
}

// Event lists are walked in index order, so listeners of lower lists come first both for the
// monitors and in dispatchKeys(). Each live listener adds at most one pair.
void GuiCollisionList::collectKeyPairs(GuiServices& manager)
{
    keyPairs_.clear();
    for (std::int32_t index = 0; index < GuiServices::kEventListenerListCount; ++index) {
        const Flag flag = flagForList(index);
        for (IGuiEventListener* listener : manager.getEventListeners(index)) {
            if (!isListenerLive(*listener, index)) {
                continue;
            }
            const auto owned = std::find_if(activeNodes_.begin(), activeNodes_.end(), [&](CollisionNode* node) {
                return node->hasComponentFlag(flag) && belongsTo(*node, *listener, index);
            });
            // Only the listener's first matching node is tried. If that one is shadowed, the
            // listener gets no pair in this frame, even if another of its nodes lies free.
            if (owned != activeNodes_.end() && isOnTopAtCenter(**owned, index)) {
                keyPairs_.push_back({listener, *owned, index});
            }
        }
    }
}

// Repeats the winner rule of the touch pass at a single point, the node's own hit centre, as if a
// finger had come down there.
bool GuiCollisionList::isOnTopAtCenter(CollisionNode& node, std::int32_t index) const
{
    const bool exclusiveMode = exclusiveNode_ != nullptr;
    const std::array<std::int32_t, 2> center = node.getHitCenter();
    std::int64_t top = 0;
    bool hit = false;
    for (CollisionNode* other : activeNodes_) {
        const std::int64_t key = other->getPriorityKey();
        // `node` itself has to pass these tests too. If it is excluded, carries a blocking flag or
        // lies below the running top, `hit` stays false and so does the answer.
        if (key < top || other->isExcluded() || (other->getInheritedFlags() & kKeySearchBlockFlags) != 0) {
            continue;
        }
        // Nodes that answer to the same component do not shadow one another; without this, one
        // part of a custom component could keep the whole of it from getting keys.
        if (index == kComponentListIndex && other != &node && owningComponent(*other) == owningComponent(node)) {
            continue;
        }
        if (!other->hitTest(center[0], center[1], exclusiveMode, false)) {
            continue;
        }
        hit = hit || other == &node;
        if (raisesTop(*other, key, top)) {
            top = key;
        }
    }
    // The key is compared again because the top may have risen after `node` was hit. With key 5
    // hit first, an opaque node of key 8 makes this false, while a transparent one normally leaves
    // the top at 5 and the answer true.
    return hit && node.getPriorityKey() >= top;
}

bool GuiCollisionList::offerToMonitors(GuiServices& manager, const GuiTouchManager& touches)
{
    // Gathers what the callback needs in one object, so that the lambda captures a single
    // reference.
    struct Offer {
        const KeyPair* pair;
        GuiNode* element;
        const GuiTouchManager* touches;
        bool handled;
    } offer{nullptr, nullptr, &touches, false};
    for (std::size_t i = 0; i < keyPairs_.size(); ++i) {
        const KeyPair pair = keyPairs_[i];
        offer.pair = &pair;
        offer.element = pair.listener->getNode();
        // A menu listener may have no node of its own; the button around the matched node then
        // stands in as the element. If there is none either, the pair is not offered.
        if (offer.element == nullptr && pair.index == kMenuListIndex) {
            offer.element = pair.node->findButtonAncestor();
        }
        if (offer.element == nullptr) {
            continue;
        }
        // One reference captured: the call wrapper holds it without allocating.
        manager.notifyMonitors([&offer](IGuiMonitor& monitor) {
            // Once a monitor has handled the keys, those visited after it for this pair are passed
            // over, and the outer loop then ends too.
            if (offer.handled) {
                return;
            }
            // Monitors get the logical masks and the scroll and aux values, whereas the component
            // listeners in dispatchKeys() get the masks without that mapping.
            const GuiTouchManager& in = *offer.touches;
            monitor.onInput(offer.pair->listener, offer.element, in.getLogicalHeldMask(), in.getLogicalTriggerMask(),
                            in.getLogicalReleaseMask(), in.getLogicalRepeatMask(), in.getLogicalFifthMask(),
                            in.getScrollX(), in.getScrollY(), in.getAuxX(), in.getAuxY(), offer.handled);
        });
        if (offer.handled) {
            return true;
        }
    }
    return false;
}

// A newly pressed button clicks at once and starts a hold; frames without a new press time that
// hold and may end it in a long press. A frame with any new press takes the click path and adds no
// hold time.
std::int32_t GuiCollisionList::dispatchShortcuts(GuiServices* manager, GuiTouchManager* touches, float dt)
{
    noteStep("collision.dispatchShortcuts");
    if (manager == nullptr || touches == nullptr || !manager->isKeyShortcutsEnabled()) {
        return 0;
    }
    std::uint32_t trigger = touches->getTriggerMask();
    bool longPress = false;
    if (trigger == 0) {
        // The node must still be active as well as remembered: it may have left the screen while
        // the button was down, and the hold then ends without a long press.
        const bool stillHeld =
            (touches->getHeldMask() & heldShortcutMask_) != 0 && heldShortcutNode_ != nullptr &&
            std::find(activeNodes_.begin(), activeNodes_.end(), heldShortcutNode_) != activeNodes_.end();
        if (!stillHeld) {
            clearHeldShortcut();
            return 0;
        }
        holdTime_ += dt;
        // With a long press time of 1.0 and frames of 0.25, the sums 0.25, 0.5 and 0.75 return
        // here and the fourth frame goes on.
        if (holdTime_ < heldShortcutNode_->getDefaultLongPressTime()) {
            return 0;
        }
        // The remembered buttons stand in for a fresh press, so the search below runs just as for
        // a click and picks the node that is on top now.
        trigger = heldShortcutMask_;
        longPress = true;
        // Whatever follows, a long press fires once per hold.
        clearHeldShortcut();
    }
    CollisionNode* pressed = pickTopTouchable([trigger](CollisionNode& node) {
        return (node.getResolvedInputMask() & trigger) != 0 && isInCurrentItemOrNone(node);
    });
    if (pressed == nullptr) {
        return 0;
    }
    const std::array<std::int32_t, 2> point = pressed->getCursorPoint();
    // The chosen node must also win at its own cursor point. Starting from its key means only
    // nodes level with it or above are looked at.
    const std::int64_t top = collectAt(point[0], point[1], pressed->getPriorityKey());
    if (!isCandidateWinner(pressed, top)) {
        return 0;
    }
    if (longPress) {
        pressed->notifyLongPress(point[0], point[1]);
        return 1;
    }
    // The hold is recorded before the node is called: should onDown() or clickAt() destroy it,
    // forgetNode() finds it here and clears the hold.
    heldShortcutNode_ = pressed;
    // Only the pressed buttons that this node answers to are timed: an input mask of 0110 and a
    // press of 0011 leave 0010.
    heldShortcutMask_ = pressed->getResolvedInputMask() & trigger;
    holdTime_ = 0.0f;
    pressed->onDown(point[0], point[1]);
    pressed->clickAt(point[0], point[1]);
    return 1;
}

// The pass does not test the key itself, so calling it is what counts as the press. The back node
// must be touchable and, as with shortcuts, win at its own cursor point.
std::int32_t GuiCollisionList::dispatchBackKey(GuiTouchManager* touches)
{
    noteStep("collision.dispatchBackKey");
    if (touches == nullptr) {
        return 0;
    }
    CollisionNode* back = pickTopTouchable([](CollisionNode& node) { return node.isBackKey(); });
    if (back == nullptr) {
        return 0;
    }
    const std::array<std::int32_t, 2> point = back->getCursorPoint();
    const std::int64_t top = collectAt(point[0], point[1], back->getPriorityKey());
    if (!isCandidateWinner(back, top)) {
        return 0;
    }
    GuiNode* parent = back->getParent();
    ButtonComponentNode* button = parent != nullptr ? parent->asButtonComponent() : nullptr;
    // Asked before the click: a listener may close the menu and the button.
    const bool hasActions = button != nullptr && !button->getListeners().empty();
    back->clickAt(point[0], point[1]);
    return hasActions ? 2 : 1;
}

} // namespace tvn::gui
