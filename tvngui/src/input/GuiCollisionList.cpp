// GuiCollisionList: registration, focus and exclusive node, the winner rule
// and the touch pass. The key, shortcut and back-key passes are in
// GuiCollisionList_keys.cpp.
#include "GuiCollisionList.h"

#include <algorithm>
#include <cstring>

#include "../base/GuiFrameSteps.h"
#include "../base/GuiTeardownLog.h"
#include "orlet/OlLogger.h"
#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiTouchManager.h"
#include "tvn/gui/TouchRecord.h"

namespace tvn::gui {
namespace {

// The framework's own reserved nodes never shadow others through the
// exclusive rule.
constexpr char kReservedPrefix[] = "tvngui";
// How far the hover tag search walks up from the result node.
constexpr int kHoverTagAncestors = 33;

// The terminating zero is left out of the length, so 7 - 1 = 6 characters are compared: a name
// that merely begins with the prefix counts as reserved, and a shorter name does not.
bool isReservedName(const CollisionNode& node)
{
    return std::strncmp(node.getName().c_str(), kReservedPrefix, sizeof(kReservedPrefix) - 1) == 0;
}

void eraseFirst(std::vector<CollisionNode*>& nodes, const CollisionNode* node)
{
    const auto at = std::find(nodes.begin(), nodes.end(), node);
    if (at != nodes.end()) {
        nodes.erase(at);
    }
}

} // namespace

GuiCollisionList::GuiCollisionList(Kind kind) : kind_(kind)
{
    candidates_.reserve(GuiTouchManager::kMaxTouches);
}

GuiCollisionList::~GuiCollisionList()
{
    noteTeardown(kind_ == Kind::Dispatch ? "GuiCollisionList(system)" : "GuiCollisionList(user)");
}

// The linear search keeps each node in the list once, which lets remove() stop at its first match.
// New nodes go to the end, and the order matters later: among hits with equal keys the later node
// wins.
void GuiCollisionList::add(CollisionNode* node)
{
    if (node != nullptr &&
        std::find(registeredNodes_.begin(), registeredNodes_.end(), node) == registeredNodes_.end()) {
        registeredNodes_.push_back(node);
    }
}

void GuiCollisionList::remove(CollisionNode* node)
{
    eraseFirst(registeredNodes_, node);
    eraseFirst(activeNodes_, node);
}

// The active nodes stay as they are until rebuildActive() derives them again, so the passes still
// work on the former set in between.
void GuiCollisionList::clearRegistered()
{
    registeredNodes_.clear();
}

void GuiCollisionList::forgetNode(CollisionNode* node)
{
    remove(node);
    // This drops every copy, not just the first: outside multi-touch mode a node hit by two
    // touches stands in hitNodes_ twice.
    std::erase(hitNodes_, node);
    std::erase(candidates_, node);
    // dispatchKeys() may be walking these pairs when a handler destroys the node; it checks the
    // size again on each round and so copes with the shorter list.
    std::erase_if(keyPairs_, [node](const KeyPair& pair) { return pair.node == node; });
    if (focusedNode_ == node) {
        focusedNode_ = nullptr;
    }
    if (passResult_ == node) {
        passResult_ = nullptr;
    }
    if (exclusiveNode_ == node) {
        exclusiveNode_ = nullptr;
    }
    // The hold time and mask go along with the pointer, so the next dispatchShortcuts() does not
    // go on timing a hold whose node is gone.
    if (heldShortcutNode_ == node) {
        clearHeldShortcut();
    }
}

void GuiCollisionList::rebuildActive()
{
    noteStep("collision.rebuildActive");
    activeNodes_.clear();
    for (CollisionNode* node : registeredNodes_) {
        if (node->findWidgetNodeAncestor() != nullptr) {
            activeNodes_.push_back(node);
        }
    }
    // A touch's pass collects at most the active nodes: room for them now
    // keeps the frames from allocating as a finger slides over more of them.
    hitNodes_.reserve(activeNodes_.size());
    candidates_.reserve(activeNodes_.size());
}

// The pointer is stored before the loop, so code reached from unfocus() already sees the new
// focus. With null no node is spared and all registered nodes are unfocused.
void GuiCollisionList::setFocused(CollisionNode* node)
{
    focusedNode_ = node;
    // By index: a node's cancel may unregister nodes from its listeners.
    for (std::size_t i = 0; i < registeredNodes_.size(); ++i) {
        CollisionNode* other = registeredNodes_[i];
        if (other != node) {
            other->unfocus();
        }
    }
}

void GuiCollisionList::clearFocus()
{
    focusedNode_ = nullptr;
    for (CollisionNode* node : registeredNodes_) {
        node->setFlag(true, CollisionNode::kFlagBlocked);
    }
}

// The local copy is needed because clearFocus() nulls the member. Without a focused node nothing
// happens at all, and the blocked flags stay as they are.
CollisionNode* GuiCollisionList::releaseFocused()
{
    CollisionNode* node = focusedNode_;
    if (node != nullptr) {
        node->dropFocusMark();
        clearFocus();
    }
    return node;
}

// The old marker is cleared before the new one is set. If `node` is already the exclusive one, its
// marker goes off and on again; in the reverse order it would end up without one.
CollisionNode* GuiCollisionList::setExclusive(CollisionNode* node)
{
    CollisionNode* previous = exclusiveNode_;
    if (previous != nullptr) {
        previous->setExclusiveMarker(false);
    }
    if (node != nullptr) {
        node->setExclusiveMarker(true);
    }
    exclusiveNode_ = node;
    return previous;
}

void GuiCollisionList::saveFocusFrame(float x, float y, float w, float h, std::uint8_t flag)
{
    savedFrameX_ = x;
    savedFrameY_ = y;
    savedFrameW_ = w;
    savedFrameH_ = h;
    savedFrameFlag_ = flag;
}

void GuiCollisionList::getSavedFocusFrame(float& x, float& y, float& w, float& h, std::uint8_t& flag) const
{
    x = savedFrameX_;
    y = savedFrameY_;
    w = savedFrameW_;
    h = savedFrameH_;
    flag = savedFrameFlag_;
}

// takeSequence() hands out 0, 1, 2 and so on from here, so of two nodes with equal priority the
// one updated later gets the larger key and lies nearer the viewer.
void GuiCollisionList::resetSequence()
{
    noteStep("collision.resetSequence");
    nextSequence_ = 0;
}

void GuiCollisionList::noteStep(const char* step) const
{
    if (isDispatchList()) {
        noteFrameStep(step);
    }
}

void GuiCollisionList::dump() const
{
    orlet::OlLogger::info("collision count %d", static_cast<int>(registeredNodes_.size()));
}

// Transparent nodes normally leave the top alone, so they hide nothing below them yet can still
// win. With the top at 5, a transparent node of key 7 keeps it at 5, and both it and the node of
// key 5 stay eligible; an opaque one raises it to 7 and shuts out the 5. An exclusive node in
// force lets marked, unreserved transparent nodes raise it too.
bool GuiCollisionList::raisesTop(const CollisionNode& node, std::int64_t key, std::int64_t top) const
{
    if (key <= top) {
        return false;
    }
    return !node.isTransparent() || (exclusiveNode_ != nullptr && node.hasExclusiveMarker() && !isReservedName(node));
}

// The caller starts `top` at the key of the node it is interested in, so anything lower is skipped
// unseen. The top may still rise during the loop: starting at 10, opaque nodes of keys 10 and 12
// are both collected and 12 is returned, so the first is in the list but has lost.
std::int64_t GuiCollisionList::collectAt(std::int32_t x, std::int32_t y, std::int64_t top)
{
    const bool exclusiveMode = exclusiveNode_ != nullptr;
    candidates_.clear();
    for (CollisionNode* node : activeNodes_) {
        const std::int64_t key = node->getPriorityKey();
        if (key < top || !node->hitTestVisible(x, y, exclusiveMode)) {
            continue;
        }
        candidates_.push_back(node);
        if (raisesTop(*node, key, top)) {
            top = key;
        }
    }
    return top;
}

// Both tests are needed: a node may have been collected before the top rose past it, and a node
// with a high enough key may have failed its hit test.
bool GuiCollisionList::isCandidateWinner(const CollisionNode* node, std::int64_t top) const
{
    return node->getPriorityKey() >= top &&
           std::find(candidates_.begin(), candidates_.end(), node) != candidates_.end();
}

CollisionNode* GuiCollisionList::dispatchTouches(const TouchRecord* const* touches, std::int32_t count, bool multiTouch)
{
    noteStep("collision.dispatchTouches");
    hitNodes_.clear();
    std::int64_t top = 0;
    // A member, so that a node destroyed by a listener later in the pass is
    // forgotten here too.
    passResult_ = nullptr;
    const bool exclusiveMode = exclusiveNode_ != nullptr;
    count = std::min(count, GuiTouchManager::kMaxTouches);
    for (std::int32_t i = 0; i < count; ++i) {
        const TouchRecord* touch = touches[i];
        // In multi-touch mode each touch is judged alone. Otherwise hits and top build up over the
        // touches, and a later touch is told to the nodes hit by earlier ones as well.
        if (multiTouch) {
            hitNodes_.clear();
            top = 0;
        }
        for (CollisionNode* node : activeNodes_) {
            if (!node->hitTestVisible(touch->x, touch->y, exclusiveMode)) {
                continue;
            }
            hitNodes_.push_back(node);
            const std::int64_t key = node->getPriorityKey();
            if (raisesTop(*node, key, top)) {
                top = key;
            }
        }
        // The nodes are told before the answer is chosen, so a node destroyed by a listener has
        // already left hitNodes_ and cannot be picked.
        if (isDispatchList()) {
            tellHitNodes(touch, top);
        }
        // Walking backwards finds the last eligible hit first. If this touch hit nothing, the
        // answer from an earlier touch stands.
        for (auto at = hitNodes_.rbegin(); at != hitNodes_.rend(); ++at) {
            if ((*at)->getPriorityKey() >= top) {
                passResult_ = *at;
                break;
            }
        }
    }
    if (recordHoverTag_) {
        recordHoverTagOf(passResult_);
    }
    CollisionNode* result = passResult_;
    passResult_ = nullptr;
    return result;
}

void GuiCollisionList::tellHitNodes(const TouchRecord* touch, std::int64_t top)
{
    // By index: a listener may destroy a node, which takes it out of
    // hitNodes_ (forgetNode).
    for (std::size_t i = 0; i < hitNodes_.size(); ++i) {
        CollisionNode* node = hitNodes_[i];
        if (node->getPriorityKey() < top) {
            node->onCovered(touch);
        } else {
            // The focused node is read again for each hit, so a focus set while this loop runs
            // already turns the accept sign to 0 for the nodes after it.
            node->takeTouch(touch, focusedNode_ != nullptr ? 0 : acceptSign_);
        }
    }
}

// The tag is reset first, so a null result, or no widget node among the first 33 ancestors, leaves
// a default tag and not that of an earlier pass.
void GuiCollisionList::recordHoverTagOf(const CollisionNode* result)
{
    hoverTag_ = orlet::OlQID();
    if (result == nullptr) {
        return;
    }
    GuiNode* ancestor = result->getParent();
    for (int walked = 0; ancestor != nullptr && walked < kHoverTagAncestors; ++walked) {
        if (ancestor->asWidgetNode() != nullptr) {
            hoverTag_ = ancestor->getTag();
            return;
        }
        ancestor = ancestor->getParent();
    }
}

// A zero mask alone makes the still-held test in dispatchShortcuts() fail, so no long press can
// follow until another shortcut click starts a new hold.
void GuiCollisionList::clearHeldShortcut()
{
    holdTime_ = 0.0f;
    heldShortcutMask_ = 0;
    heldShortcutNode_ = nullptr;
}

} // namespace tvn::gui
