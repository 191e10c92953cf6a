/*
 * Stores listeners by event type and sends events to them, on one object or through its display
 * ancestors. dispatchEvent() resets the event and picks the route; dispatchThroughAncestors() runs
 * the capture, target and bubble phases, and dispatchHere() calls the matching records of a single
 * object. Listeners may change the records or send further events while a dispatch runs. Records
 * removed then are only marked, and sweepRemovedRecords() erases them once dispatchDepth_ is back
 * at 0.
 */
#include "dravel/flcore/FLEventDispatcher_impl.h"

#include <utility>
#include <vector>

#include "dravel/flcore/FLDisplayObjectContainer_impl.h"
#include "dravel/flcore/FLDisplayObject_impl.h"
#include "dravel/fw/util/Assert.h"

namespace dravel::fl::flash::events {
namespace {

using display::FLDisplayObject_impl;
using flcore::fl_shared_ptr;

// Keeps the dispatch depth right when a listener throws.
class DispatchDepthScope {
public:
    explicit DispatchDepthScope(std::int32_t& depth) : depth_(depth) { ++depth_; }
    ~DispatchDepthScope() { --depth_; }
    // A copy would lower the depth without having raised it.
    DispatchDepthScope(const DispatchDepthScope&) = delete;
    DispatchDepthScope& operator=(const DispatchDepthScope&) = delete;

private:
    std::int32_t& depth_;
};

// Separate listener objects match when they share a non-null identity key; without a key only the
// very same object matches.
bool sameListenerForRemoval(const FLEventListener& recorded, const FLEventListener& given)
{
    if (recorded.identityKey().first != nullptr) return recorded.identityKey() == given.identityKey();
    return &recorded == &given;
}

} // namespace

// Adding the same listener object again with the same capture setting does nothing, even if the
// priority differs.
void FLEventDispatcher_impl::addEventListener(const FLString& type, const fl_shared_ptr<FLEventListener>& listener,
                                              const bool& useCapture, const std::int32_t& priority,
                                              const bool& useWeakReference)
{
    // A bound listener's owner decides its life, so the record holds it.
    const bool weakOnly = useWeakReference && !(listener && listener->isBound());
    ListenerList& list = listeners_.try_emplace(type.text()).first->second;
    for (const ListenerRecord& record : list) {
        // A record removed during this dispatch no longer counts: adding the
        // listener again registers it anew.
        if (!record.removed && record.weak.lock() == listener && record.useCapture == useCapture) return;
    }
    // With weakOnly the strong pointer stays empty, so the listener goes once its other owners
    // drop it.
    list.push_back({listener, weakOnly ? fl_shared_ptr<FLEventListener>() : listener, priority, useCapture, false});
    // The sort is stable: with priorities 5 and 0 in place, a new 0 goes last and a new 3 between
    // them. It relinks records without moving them in memory, so a running loop's reference stays
    // valid.
    list.sort([](const ListenerRecord& a, const ListenerRecord& b) { return a.priority > b.priority; });
}

void FLEventDispatcher_impl::removeEventListener(const FLString& type, const fl_shared_ptr<FLEventListener>& listener)
{
    const auto entry = listeners_.find(type.text());
    if (entry == listeners_.end() || !listener) return;
    ListenerList& list = entry->second;
    for (auto at = list.begin(); at != list.end();) {
        const fl_shared_ptr<FLEventListener> recorded = at->weak.lock();
        if (at->removed || !recorded || !sameListenerForRemoval(*recorded, *listener)) {
            ++at;
            continue;
        }
        // Erasing here could pull the current record from under the loop in dispatchHere(), so it
        // is marked and skipped from now on.
        if (dispatchDepth_ > 0) {
            at->removed = true;
            removalsMarked_ = true;
            return;
        }
        at = list.erase(at);
    }
}

bool FLEventDispatcher_impl::hasEventListener(const FLString& type)
{
    return listeners_.find(type.text()) != listeners_.end();
}

// Asks this object first, then each parent in turn; an object that isn't a display object has no
// parents to ask.
bool FLEventDispatcher_impl::willTrigger(const FLString& type)
{
    if (hasEventListener(type)) return true;
    const auto* displayObject = dynamic_cast<const FLDisplayObject_impl*>(this);
    if (displayObject == nullptr) return false;
    for (auto ancestor = displayObject->parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor->hasEventListener(type)) return true;
    }
    return false;
}

// Gives false for a null event, true when no entry exists for the type, and otherwise whether a
// listener handled the event and none prevented the default. State left from an earlier dispatch
// is cleared first, so an event can be sent again.
bool FLEventDispatcher_impl::dispatchEvent(fl_shared_ptr<FLEvent_impl> event)
{
    if (!event) return false;
    event->target_.reset();
    event->currentTarget_.reset();
    event->defaultPrevented_ = false;
    event->immediatePropagationStopped_ = false;
    event->propagationStopped_ = false;

    bool result = false;
    if (event->bubbles()) {
        if (!willTrigger(event->type())) return true;
        event->target_ = sharedFromThis<FLEventDispatcher_impl>();
        result = dispatchThroughAncestors(event);
    } else {
        if (!hasEventListener(event->type())) return true;
        event->target_ = sharedFromThis<FLEventDispatcher_impl>();
        event->eventPhase_ = FLEvent_impl::kAtTarget;
        result = dispatchHere(event) && !event->isDefaultPrevented();
    }
    event->target_.reset();
    event->currentTarget_.reset();
    return result;
}

bool FLEventDispatcher_impl::dispatchHere(const fl_shared_ptr<FLEvent_impl>& event)
{
    const auto entry = listeners_.find(event->type().text());
    if (entry == listeners_.end()) return false;
    // A listener may drop the last other reference to this object.
    const fl_shared_ptr<FLEventDispatcher_impl> self = sharedFromThis<FLEventDispatcher_impl>();
    bool handled = false;
    {
        const DispatchDepthScope depth(dispatchDepth_);
        event->currentTarget_ = self;
        const bool capture = event->eventPhase() == FLEvent_impl::kCapturingPhase;
        for (ListenerRecord& record : entry->second) {
            if (record.useCapture != capture || record.removed) continue;
            // This pointer keeps a weakly held listener alive until its callback returns.
            const fl_shared_ptr<FLEventListener> listener = record.weak.lock();
            if (!listener) {
                record.removed = true;
                removalsMarked_ = true;
                DRAVEL_ASSERT(listener);
                continue;
            }
            handled = true;
            // Holding the owner keeps a bound listener's object alive during the call; if it has
            // gone, the record is marked for removal.
            boost::shared_ptr<flcore::fl_object> owner;
            if (listener->isBound() && !(owner = listener->lockOwner())) {
                record.removed = true;
                removalsMarked_ = true;
                continue;
            }
            listener->callback()(event);
            // Ends this object's loop only; the walk through the ancestors checks
            // isPropagationStopped() instead.
            if (event->isImmediatePropagationStopped()) break;
        }
    }
    // A nested dispatch on this object still sees a depth above 0 and leaves the sweep to the
    // outermost one.
    if (dispatchDepth_ == 0 && removalsMarked_) sweepRemovedRecords();
    return handled;
}

bool FLEventDispatcher_impl::dispatchThroughAncestors(const fl_shared_ptr<FLEvent_impl>& event)
{
    const auto* displayObject = dynamic_cast<const FLDisplayObject_impl*>(this);
    if (displayObject == nullptr) {
        event->eventPhase_ = FLEvent_impl::kAtTarget;
        return dispatchHere(event) && !event->isDefaultPrevented();
    }
    // Nearest listening ancestor first; capture walks it from the back.
    std::vector<boost::weak_ptr<display::FLDisplayObjectContainer_impl>,
                flcore::fl_allocator<boost::weak_ptr<display::FLDisplayObjectContainer_impl>>>
        path;
    // The path is fixed before the first callback, so moving the target meanwhile doesn't change
    // it. For a button in a panel on the stage, with both ancestors listening, it holds panel,
    // stage: capture runs stage, panel, then comes the button, then bubbling runs panel, stage.
    for (auto ancestor = displayObject->parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor->hasEventListener(event->type())) path.push_back(ancestor);
    }

    bool handled = false;
    event->eventPhase_ = FLEvent_impl::kCapturingPhase;
    for (auto at = path.rbegin(); at != path.rend() && !event->isPropagationStopped(); ++at) {
        // The call stands first because || would skip it once handled is true.
        if (const auto ancestor = at->lock()) handled = ancestor->dispatchHere(event) || handled;
    }
    // Checked after the capture phase, so a listener added to the target during capture still
    // takes part.
    if (!event->isPropagationStopped() && hasEventListener(event->type())) {
        event->eventPhase_ = FLEvent_impl::kAtTarget;
        handled = dispatchHere(event) || handled;
    }
    if (!event->isPropagationStopped()) {
        event->eventPhase_ = FLEvent_impl::kBubblingPhase;
        for (auto at = path.begin(); at != path.end() && !event->isPropagationStopped(); ++at) {
            if (const auto ancestor = at->lock()) handled = ancestor->dispatchHere(event) || handled;
        }
    }
    return handled && !event->isDefaultPrevented();
}

void FLEventDispatcher_impl::sweepRemovedRecords()
{
    removalsMarked_ = false;
    // Goes through the lists of all types, since nested dispatches may have marked records under
    // several.
    for (auto& [type, list] : listeners_) {
        list.remove_if([](const ListenerRecord& record) { return record.removed; });
    }
}

} // namespace dravel::fl::flash::events
