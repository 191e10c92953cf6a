/*
 * Keeps an ordered list of children and tells listeners when a child joins or leaves. Adding first
 * detaches the child from its old parent, then links it in and raises the added events; removal
 * raises its events first and unlinks afterwards. Stage events are raised just when the container
 * itself is on a stage, and they reach the whole subtree through broadcastEvent. Listeners run in
 * the middle of these steps and may change the tree, so list positions are worked out again after
 * each dispatch.
 */
#include "dravel/flcore/FLDisplayObjectContainer_impl.h"

#include <boost/pointer_cast.hpp>

#include <algorithm>

#include "dravel/flcore/FLError_impl.h"
#include "dravel/flcore/FLStage_impl.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/flcore/fl_throw.h"
#include "dravel/fw/util/Assert.h"

namespace dravel::fl::flash::display {
namespace {

using events::FLEvent_impl;
using flcore::fl_make_shared;
using flcore::fl_shared_ptr;

void dispatchNewEvent(const fl_shared_ptr<FLDisplayObject_impl>& at, const FLString& type)
{
    at->dispatchEvent(fl_make_shared<FLEvent_impl>(type, false, false));
}

// The container, then depth first each child and its descendants; only
// containers are descended into. No block is taken while nobody listens.
void collectReceivers(const fl_shared_ptr<FLDisplayObjectContainer_impl>& container, const FLString& type,
                      FLDisplayObjectContainer_impl::ChildList& receivers)
{
    // The container comes before its descendants, so a parent's listeners run before those of its
    // children.
    if (container->hasEventListener(type)) receivers.push_back(container);
    for (const fl_shared_ptr<FLDisplayObject_impl>& child : container->children()) {
        if (const auto inner = boost::dynamic_pointer_cast<FLDisplayObjectContainer_impl>(child)) {
            collectReceivers(inner, type, receivers);
        } else if (child->hasEventListener(type)) {
            receivers.push_back(child);
        }
    }
}

} // namespace

void FLDisplayObjectContainer_impl::dumpTree(std::int32_t& depth)
{
    writeDumpLine(depth);
    ++depth;
    for (const fl_shared_ptr<FLDisplayObject_impl>& child : children_) {
        // Each child gets its own copy, so a container among them deepens
        // only its own subtree, not the siblings after it.
        std::int32_t childDepth = depth;
        child->dumpTree(childDepth);
    }
}

fl_shared_ptr<FLDisplayObjectContainer_impl> FLDisplayObjectContainer_impl::addChild(
    const fl_shared_ptr<FLDisplayObject_impl>& child)
{
    // The child count as index means the end. For a child already here this moves it last: adding
    // A to A, B, C gives B, C, A.
    return addChildAt(child, static_cast<std::int32_t>(children_.size()));
}

fl_shared_ptr<FLDisplayObjectContainer_impl> FLDisplayObjectContainer_impl::addChildAt(
    const fl_shared_ptr<FLDisplayObject_impl>& child, const std::int32_t& index)
{
    // This reference also keeps the container alive while listeners run.
    fl_shared_ptr<FLDisplayObjectContainer_impl> self = sharedFromThis<FLDisplayObjectContainer_impl>();
    // A parent cycle would make every walk up the list endless.
    DRAVEL_ASSERT(child);
    if (!child) return self;
    DRAVEL_ASSERT(!isSelfOrAncestor(*child));
    if (isSelfOrAncestor(*child)) return self;
    // An index equal to the child count is valid and appends; one outside the range leaves the
    // child where it was.
    if (index < 0 || static_cast<std::size_t>(index) > children_.size()) return self;

    const fl_shared_ptr<FLDisplayObjectContainer_impl> previous = child->parent();
    // A move within the same parent changes the order alone and raises no events.
    if (previous.get() == this) {
        moveChild(child, static_cast<std::size_t>(index));
        return self;
    }
    if (previous) previous->removeChild(child, false);
    // The old parent's listeners may have changed this list meanwhile.
    const std::size_t at = std::min(static_cast<std::size_t>(index), children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), child);
    // List and parent are both set before the events, so listeners find the child in place and can
    // walk up from it.
    child->parent_ = self;

    dispatchNewEvent(child, FLEvent_impl::kAdded);
    // The stage is looked up after the added event, since its listeners may have moved this
    // container.
    if (getStage()) raiseStageEventAt(child, FLEvent_impl::kAddedToStage);
    return self;
}

fl_shared_ptr<FLDisplayObject_impl> FLDisplayObjectContainer_impl::removeChild(
    const fl_shared_ptr<FLDisplayObject_impl>& child, const bool& dispose)
{
    const auto found = std::find(children_.begin(), children_.end(), child);
    // A child that is not in this list is returned unchanged and raises nothing.
    if (found != children_.end()) removeChildAt(static_cast<std::int32_t>(found - children_.begin()), dispose);
    return child;
}

fl_shared_ptr<FLDisplayObject_impl> FLDisplayObjectContainer_impl::removeChildAt(const std::int32_t& index, const bool&)
{
    if (index < 0 || static_cast<std::size_t>(index) >= children_.size()) return {};
    // This copy keeps the child alive after the list gives up its own reference.
    const fl_shared_ptr<FLDisplayObject_impl> child = children_[static_cast<std::size_t>(index)];

    // The events go out while the child still has its parent, so listeners can still reach the
    // stage from it.
    dispatchNewEvent(child, FLEvent_impl::kRemoved);
    if (getStage()) raiseStageEventAt(child, FLEvent_impl::kRemovedFromStage);
    child->parent_.reset();
    // Listeners may have moved or removed children meanwhile.
    const auto still = std::find(children_.begin(), children_.end(), child);
    if (still != children_.end()) children_.erase(still);
    return child;
}

void FLDisplayObjectContainer_impl::broadcastEvent(const fl_shared_ptr<FLEvent_impl>& event)
{
    if (event->bubbles()) {
        // This throws, so a bubbling event reaches no receiver at all.
        throwError(fl_make_shared<FLArgumentError_impl>(FLString(kBroadcastOfBubblingEventsProhibited), 0));
    }
    // The receivers are gathered before the first dispatch, so listeners can change the tree
    // without disturbing the loop. A child added meanwhile misses the event, and one removed
    // meanwhile still gets it.
    ChildList receivers;
    collectReceivers(sharedFromThis<FLDisplayObjectContainer_impl>(), event->type(), receivers);
    for (const fl_shared_ptr<FLDisplayObject_impl>& receiver : receivers) receiver->dispatchEvent(event);
}

bool FLDisplayObjectContainer_impl::isSelfOrAncestor(const FLDisplayObject_impl& candidate) const
{
    if (&candidate == this) return true;
    for (auto above = parent(); above; above = above->parent()) {
        if (above.get() == &candidate) return true;
    }
    return false;
}

void FLDisplayObjectContainer_impl::moveChild(const fl_shared_ptr<FLDisplayObject_impl>& child, std::size_t index)
{
    const auto from = std::find(children_.begin(), children_.end(), child);
    if (from == children_.end()) return;
    // The argument may refer to the very slot being erased, so the pointer is copied first.
    const fl_shared_ptr<FLDisplayObject_impl> moving = *from;
    children_.erase(from);
    // The child count itself has no place once the child is out: it goes
    // to the end.
    const std::size_t at = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), moving);
}

void FLDisplayObjectContainer_impl::raiseStageEventAt(const fl_shared_ptr<FLDisplayObject_impl>& child,
                                                      const FLString& type)
{
    const fl_shared_ptr<FLEvent_impl> event = fl_make_shared<FLEvent_impl>(type, false, false);
    // A container passes the event to the listeners in its whole subtree, itself included;
    // anything else gets it directly.
    if (const auto container = boost::dynamic_pointer_cast<FLDisplayObjectContainer_impl>(child)) {
        container->broadcastEvent(event);
    } else {
        child->dispatchEvent(event);
    }
}

} // namespace dravel::fl::flash::display
