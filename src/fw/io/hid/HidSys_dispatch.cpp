// The per-frame dispatch: pending events go to every listener in arrival
// order, and the touches table follows them.
#include "dravel/fw/io/hid/HidSys.h"

#include "fw/io/hid/HidCoalesce.h"

namespace dravel::fw::io::hid {
namespace {

// Key and character events survive a lost frame of pointer input: dropping
// a key up would leave the key held for every listener.
bool keptOnOverflow(HidEventKind kind)
{
    return kind == HidEventKind::KeyDown || kind == HidEventKind::KeyUp || kind == HidEventKind::Char;
}

void updateTouches(HidTouches& touches, const HidEvent& event)
{
    switch (event.kind) {
    case HidEventKind::TouchBegin:
    case HidEventKind::MiddleDown:
        for (int p = 0; p < event.count; ++p) {
            touches.append(event.x[p], event.y[p]);
        }
        break;
    case HidEventKind::TouchEnd:
    case HidEventKind::TouchCancel:
    case HidEventKind::MiddleUp:
        for (int p = 0; p < event.count; ++p) {
            touches.removeNearest(event.x[p], event.y[p]);
        }
        break;
    case HidEventKind::TouchMove:
        for (int p = 0; p < event.count; ++p) {
            touches.moveNearest(event.x[p], event.y[p]);
        }
        break;
    case HidEventKind::CursorMove:
        touches.moveNearest(event.x[0], event.y[0]);
        break;
    default:
        break;
    }
}

void deliverTo(IHidSysCallback& listener, const HidEvent& e)
{
    switch (e.kind) {
    case HidEventKind::TouchBegin:
        listener.onHidTouchBegin(e.x, e.y, e.count, e.mouseCode);
        break;
    case HidEventKind::TouchEnd:
        listener.onHidTouchEnd(e.x, e.y, e.count, e.mouseCode);
        break;
    case HidEventKind::TouchMove:
        listener.onHidTouchMove(e.x, e.y, e.count);
        break;
    case HidEventKind::TouchCancel:
        listener.onHidTouchCancel(e.x, e.y, e.count);
        break;
    case HidEventKind::CursorMove:
        listener.onHidCursorMove(e.x[0], e.y[0], e.buttons);
        break;
    case HidEventKind::Scroll:
        listener.onHidScroll(e.delta);
        break;
    case HidEventKind::CursorEnter:
        listener.onHidCursorEnter();
        break;
    case HidEventKind::CursorLeave:
        listener.onHidCursorLeave();
        break;
    case HidEventKind::KeyDown:
        listener.onHidKeyDown(e.key, e.modifiers);
        break;
    case HidEventKind::KeyUp:
        listener.onHidKeyUp(e.key, e.modifiers);
        break;
    case HidEventKind::Char:
        listener.onHidChar(unsigned(e.character));
        break;
    case HidEventKind::MiddleDown:
        listener.onHidMiddleDown(e.x, e.y, e.count, e.mouseCode);
        break;
    case HidEventKind::MiddleUp:
        listener.onHidMiddleUp(e.x, e.y, e.count, e.mouseCode);
        break;
    case HidEventKind::Consumed:
        break;
    }
}

} // namespace

void HidSys::deliver(const HidEvent& event)
{
    // By index, re-reading the size: a listener that removes itself must not
    // leave the walk on a dangling iterator.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        deliverTo(*listeners_[i], event);
    }
}

void HidSys::dispatch(float dt)
{
    clock_.fetch_add(dt, std::memory_order_relaxed);

    HidEvent batch[kMaxPending];
    int count = 0;
    bool overflow = false;
    {
        std::lock_guard guard(lock_);
        // A full buffer means pointer input was lost this frame (see the
        // class comment).
        overflow = pending_ == kMaxPending;
        for (; count < pending_; ++count) {
            batch[count] = events_[(head_ + count) % kCapacity];
        }
        head_ = tail_ = pending_ = 0;
    }

    if (listeners_.empty()) {
        return;
    }

    if (overflow) {
        touches_.clear();
        const HidEvent noPoints = {};
        for (size_t i = 0; i < listeners_.size(); ++i) {
            listeners_[i]->onHidTouchCancel(noPoints.x, noPoints.y, 0);
        }
        for (int i = 0; i < count; ++i) {
            if (keptOnOverflow(batch[i].kind)) {
                deliver(batch[i]);
            }
        }
        return;
    }

    for (int i = 0; i < count; ++i) {
        if (batch[i].kind == HidEventKind::Consumed) {
            continue;
        }
        foldFollowing(batch, count, i);
        deliver(batch[i]);
        updateTouches(touches_, batch[i]);
    }
}

} // namespace dravel::fw::io::hid
