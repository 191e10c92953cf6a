// GuiNode: construction, the child list, the owner and the flag word, and the
// walks the widget runs over a whole subtree (menu states, loading, input
// registration, text refresh, timeline pause).
#include "tvn/gui/GuiNode.h"

#include <cstring>

#include "../draw/GuiDrawAudit.h"
#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

bool isZeroId(const orlet::OlQID& id)
{
    // Compares raw bytes against a default-constructed id, which is built once on the first call.
    static const orlet::OlQID kZero;
    return std::memcmp(id.data(), kZero.data(), orlet::OlQID::kSize) == 0;
}

// The wildcard works one way: a zero tag accepts every id, while a zero id still fails against a
// tag that is not zero.
bool matchesTag(const orlet::OlQID& id, const orlet::OlQID& tag)
{
    return isZeroId(tag) || std::memcmp(id.data(), tag.data(), orlet::OlQID::kSize) == 0;
}

GuiNode::GuiNode(GuiWidget* owner, GuiNode* parent) : owner_(owner), parent_(parent) {}

// Destroys the whole subtree, since each deleted child runs this same destructor. The node does
// not take itself out of its parent's list, so whoever deletes a linked node unlinks it first, as
// deleteDuplicate does. Children deleted this way get no onDetached from here.
GuiNode::~GuiNode()
{
    DrawAudit::forget(*this);
    secondMatrix_.reset();
    timeline_.reset();
    GuiNode* child = firstChild_;
    // The list is emptied before the first delete, so code reached from a child's destructor finds
    // no half-deleted siblings through this node.
    firstChild_ = nullptr;
    lastChild_ = nullptr;
    while (child != nullptr) {
        // The link must be read before the delete, because it lives inside the child.
        GuiNode* next = child->nextSibling_;
        delete child;
        child = next;
    }
}

// --- Child list ---------------------------------------------------------------

bool GuiNode::hasChild(const GuiNode* child) const
{
    for (const GuiNode* node = firstChild_; node != nullptr; node = node->nextSibling_) {
        if (node == child) {
            return true;
        }
    }
    return false;
}

// Inserts the child behind `after`, or at the front when `after` is null. With the list A, B,
// linking C after A takes B as `next` and gives A, C, B. It neither checks for membership nor sets
// the child's parent_, and it calls no hook.
void GuiNode::linkAfter(GuiNode* child, GuiNode* after)
{
    GuiNode* next = after != nullptr ? after->nextSibling_ : firstChild_;
    child->prevSibling_ = after;
    child->nextSibling_ = next;
    if (after != nullptr) {
        after->nextSibling_ = child;
    } else {
        firstChild_ = child;
    }
    if (next != nullptr) {
        next->prevSibling_ = child;
    } else {
        lastChild_ = child;
    }
}

// Only mends the links; the child is neither deleted nor told. It must be in this list: a stranger
// with null links would take both else branches and empty firstChild_ and lastChild_.
void GuiNode::unlink(GuiNode* child)
{
    if (child->prevSibling_ != nullptr) {
        child->prevSibling_->nextSibling_ = child->nextSibling_;
    } else {
        firstChild_ = child->nextSibling_;
    }
    if (child->nextSibling_ != nullptr) {
        child->nextSibling_->prevSibling_ = child->prevSibling_;
    } else {
        lastChild_ = child->prevSibling_;
    }
    child->prevSibling_ = nullptr;
    child->nextSibling_ = nullptr;
}

// Passing false for `refuseDuplicates` saves the linear search, but the caller must then know that
// the child is in no list, as linking it twice would corrupt the chain. parent_ is not touched and
// should already name this node. The hook runs after linking, so it finds the child in place.
bool GuiNode::appendChild(GuiNode* child, bool refuseDuplicates)
{
    if (child == nullptr || (refuseDuplicates && hasChild(child))) {
        return false;
    }
    linkAfter(child, lastChild_);
    child->onAttached();
    return true;
}

bool GuiNode::prependChild(GuiNode* child, bool refuseDuplicates)
{
    if (child == nullptr || (refuseDuplicates && hasChild(child))) {
        return false;
    }
    linkAfter(child, nullptr);
    child->onAttached();
    return true;
}

// Hands the child back alive: the caller must delete it or link it again, because this node's
// destructor no longer reaches it. Its parent_ still points here.
bool GuiNode::removeChild(GuiNode* child)
{
    if (child == nullptr || !hasChild(child)) {
        return false;
    }
    unlink(child);
    child->onDetached();
    return true;
}

// Forgets the children without deleting them, so they need another owner. All of them hear
// onDetached while the list is still whole; only then are the links cut.
void GuiNode::clearChildren()
{
    eachChild([](GuiNode& child) { child.onDetached(); });
    GuiNode* child = firstChild_;
    while (child != nullptr) {
        GuiNode* next = child->nextSibling_;
        child->prevSibling_ = nullptr;
        child->nextSibling_ = nullptr;
        child = next;
    }
    firstChild_ = nullptr;
    lastChild_ = nullptr;
}

// The last child is drawn last and so lies on top: A, B, C becomes B, C, A when A is moved. The
// move goes through unlink and linkAfter directly, so no attach or detach hook fires. The hasChild
// test covers a node that names a parent but was never linked into it.
void GuiNode::bringToFront()
{
    if (parent_ == nullptr || parent_->lastChild_ == this || !parent_->hasChild(this)) {
        return;
    }
    parent_->unlink(this);
    parent_->linkAfter(this, parent_->lastChild_);
}

void GuiNode::sendToBack()
{
    if (parent_ == nullptr || parent_->firstChild_ == this || !parent_->hasChild(this)) {
        return;
    }
    parent_->unlink(this);
    parent_->linkAfter(this, nullptr);
}

void GuiNode::onAttached()
{
    eachChild([](GuiNode& child) { child.onAttached(); });
}

void GuiNode::onDetached()
{
    eachChild([](GuiNode& child) { child.onDetached(); });
}

// Looks at direct children only; among equal names the first in list order wins.
GuiNode* GuiNode::findChildByKey(const orlet::OlQID& name) const
{
    for (GuiNode* child = firstChild_; child != nullptr; child = child->nextSibling_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

// --- Owner and flags ------------------------------------------------------------

void GuiNode::setOwnerRecursive(GuiWidget* owner)
{
    owner_ = owner;
    eachChild([owner](GuiNode& child) { child.setOwnerRecursive(owner); });
}

// Only passes the news down; owner_ itself is written by setOwnerRecursive.
void GuiNode::onOwnerChanged(GuiWidget* widget)
{
    ownerChanged(widget);
    eachChild([widget](GuiNode& child) { child.onOwnerChanged(widget); });
}

// Nothing is laid out here. The mark waits until prepare runs relayoutNode and clears it.
void GuiNode::markRelayoutRecursive()
{
    relayoutPending_ = true;
    eachChild([](GuiNode& child) { child.markRelayoutRecursive(); });
}

// A set bit means switched off, so enabling clears the mask. With flags 0x5, enabling mask 0x4
// leaves 0x1 and returns 0x5, the earlier word.
std::uint16_t GuiNode::setFlag(bool enabled, std::uint16_t mask)
{
    const std::uint16_t before = flags_;
    flags_ = static_cast<std::uint16_t>(enabled ? (flags_ & ~mask) : (flags_ | mask));
    return before;
}

// Bits add up along the parent chain and the widget joins at the root: 0x1 here, 0x2 in the parent
// and 0x4 in the widget give 0x7. Clearing a bit on a child therefore cannot undo one set above
// it.
std::uint32_t GuiNode::getInheritedFlags() const
{
    if (parent_ != nullptr) {
        return flags_ | parent_->getInheritedFlags();
    }
    return flags_ | (owner_ != nullptr ? owner_->getFlags() : 0u);
}

// --- Walks over the subtree -------------------------------------------------------

void GuiNode::broadcastLoaded()
{
    // Parents are told before their children here, the reverse of the open and closed walks below.
    onLoaded();
    eachChild([](GuiNode& child) { child.broadcastLoaded(); });
}

// Children go first, so a node's own hook can count on its subtree having been told.
void GuiNode::broadcastOpenStart()
{
    eachChild([](GuiNode& child) { child.broadcastOpenStart(); });
    onOpenStart();
}

// The node is told twice, once before its children and once after they have all finished.
void GuiNode::broadcastCloseStart()
{
    onCloseStartFirst();
    eachChild([](GuiNode& child) { child.broadcastCloseStart(); });
    onCloseStartSecond();
}

void GuiNode::broadcastOpened()
{
    eachChild([](GuiNode& child) { child.broadcastOpened(); });
    onOpened();
}

void GuiNode::broadcastClosed()
{
    eachChild([](GuiNode& child) { child.broadcastClosed(); });
    onClosed();
}

void GuiNode::refreshTextRecursive()
{
    onRefreshText();
    eachChild([](GuiNode& child) { child.refreshTextRecursive(); });
}

void GuiNode::enableInputRegistration()
{
    onEnableInputRegistration();
    eachChild([](GuiNode& child) { child.enableInputRegistration(); });
}

void GuiNode::disableInputRegistration()
{
    onDisableInputRegistration();
    eachChild([](GuiNode& child) { child.disableInputRegistration(); });
}

void GuiNode::setTimeLinesPaused(bool paused)
{
    if (timeline_ != nullptr) {
        timeline_->setPaused(paused);
    }
    eachChild([paused](GuiNode& child) { child.setTimeLinesPaused(paused); });
}

} // namespace tvn::gui
