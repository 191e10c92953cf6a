// The queue's instance, listener list and producers.
#include "dravel/fw/io/hid/HidSys.h"

#include <algorithm>
#include <memory>

namespace dravel::fw::io::hid {
namespace {

std::unique_ptr<HidSys>& instanceSlot()
{
    static std::unique_ptr<HidSys> slot;
    return slot;
}

bool isPointerMove(HidEventKind kind)
{
    return kind == HidEventKind::TouchMove || kind == HidEventKind::CursorMove;
}

HidEvent makeEvent(HidEventKind kind)
{
    HidEvent event;
    event.kind = kind;
    return event;
}

} // namespace

// A repeated call returns the existing queue with its listeners and pending events untouched.
HidSys& HidSys::createInstance()
{
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<HidSys>();
    }
    return *slot;
}

HidSys* HidSys::getInstance()
{
    return instanceSlot().get();
}

void HidSys::destroyInstance()
{
    // The destructor joins the vibration loader thread, so this call can block until that thread
    // has finished with the pattern file.
    instanceSlot().reset();
}

void HidSys::addListener(IHidSysCallback* listener)
{
    listeners_.push_back(listener);
}

void HidSys::removeListener(IHidSysCallback* listener)
{
    // Removes the first match only, so a listener added twice stays registered once. An unknown
    // pointer is ignored.
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) {
        listeners_.erase(found);
    }
}

int HidSys::pending() const
{
    std::lock_guard guard(lock_);
    return pending_;
}

// The caller holds lock_. A full queue first gives up its oldest pending move; if it holds none,
// the new event is refused and the queue stays as it was. pending_ therefore does not grow past
// kMaxPending.
bool HidSys::pushLocked(const HidEvent& event)
{
    if (pending_ >= kMaxPending && !dropOldestMoveLocked()) {
        return false;
    }
    events_[tail_] = event;
    tail_ = uint16_t((tail_ + 1) % kCapacity);
    ++pending_;
    return true;
}

// A later move supersedes an earlier one, so a move is the cheapest event to
// lose; the events after it close the gap to keep arrival order.
bool HidSys::dropOldestMoveLocked()
{
    for (int i = 0; i < pending_; ++i) {
        if (!isPointerMove(events_[(head_ + i) % kCapacity].kind)) {
            continue;
        }
        // With head 0 and the events A, move, B, the gap is at i = 1: B is copied into slot 1, the
        // tail goes from 3 to 2 and two events remain.
        for (int k = i; k + 1 < pending_; ++k) {
            events_[(head_ + k) % kCapacity] = events_[(head_ + k + 1) % kCapacity];
        }
        // Adding kCapacity first keeps the operand from going negative, so a tail of 0 steps back
        // to the last slot.
        tail_ = uint16_t((tail_ + kCapacity - 1) % kCapacity);
        --pending_;
        return true;
    }
    return false;
}

// The pointer leads into the ring itself and is good only while lock_ is held, since a later push
// or dispatch can reuse the slot.
HidEvent* HidSys::newestLocked()
{
    if (pending_ == 0) {
        return nullptr;
    }
    return &events_[(tail_ + kCapacity - 1) % kCapacity];
}

void HidSys::pushMouseButton(int button, bool pressed)
{
    static constexpr int32_t kBits[] = {kButtonLeft, kButtonRight, kButtonMiddle};
    if (button < 0 || button > 2) {
        return;
    }
    const int32_t bit = kBits[button];
    std::lock_guard guard(lock_);
    if (pressed) {
        // A press of a button that is already held queues no second begin event.
        if ((buttonsHeld_ & bit) != 0) {
            return;
        }
        buttonsHeld_ |= bit;
    } else {
        buttonsHeld_ &= ~bit;
    }

    HidEvent event;
    switch (bit) {
    case kButtonLeft:
        event.kind = pressed ? HidEventKind::TouchBegin : HidEventKind::TouchEnd;
        event.mouseCode = pressed ? kMouseLeftDown : kMouseLeftUp;
        // A button report carries no coordinates, so the position stored by the last cursor move
        // is used.
        event.addPoint(lastX_, lastY_);
        break;
    case kButtonRight:
        event.kind = pressed ? HidEventKind::TouchBegin : HidEventKind::TouchEnd;
        event.mouseCode = pressed ? kMouseRightDown : kMouseRightUp;
        // The right button stands for a two-point touch around the cursor: at (100, 50) the points
        // are (99, 49) and (101, 51).
        event.addPoint(lastX_ - 1, lastY_ - 1);
        event.addPoint(lastX_ + 1, lastY_ + 1);
        break;
    default:
        event.kind = pressed ? HidEventKind::MiddleDown : HidEventKind::MiddleUp;
        event.mouseCode = pressed ? kMouseMiddleDown : kMouseMiddleUp;
        event.addPoint(lastX_, lastY_);
        break;
    }
    pushLocked(event);
}

void HidSys::pushCursorMove(int x, int y)
{
    std::lock_guard guard(lock_);
    // Moves within one frame collapse into the newest one.
    if (HidEvent* newest = newestLocked(); newest != nullptr && isPointerMove(newest->kind)) {
        for (int p = 0; p < newest->count; ++p) {
            newest->x[p] = x;
            newest->y[p] = y;
        }
        if (newest->kind == HidEventKind::CursorMove) {
            lastX_ = x;
            lastY_ = y;
        }
        return;
    }
    // A report of the position already stored adds no event.
    if (x == lastX_ && y == lastY_) {
        return;
    }
    // With both buttons held the right one decides, so the drag has two points, matching the touch
    // begun by pushMouseButton. The touch move is queued ahead of the cursor move; with neither
    // button held only the cursor move is queued.
    if ((buttonsHeld_ & kButtonRight) != 0) {
        HidEvent move = makeEvent(HidEventKind::TouchMove);
        move.addPoint(x - 1, y - 1);
        move.addPoint(x + 1, y + 1);
        pushLocked(move);
    } else if ((buttonsHeld_ & kButtonLeft) != 0) {
        HidEvent move = makeEvent(HidEventKind::TouchMove);
        move.addPoint(x, y);
        pushLocked(move);
    }
    HidEvent cursor = makeEvent(HidEventKind::CursorMove);
    cursor.addPoint(x, y);
    cursor.buttons = buttonsHeld_;
    pushLocked(cursor);
    // Later button and scroll events take their coordinates from here, so the position is updated
    // under the same lock as the queue.
    lastX_ = x;
    lastY_ = y;
}

// Runs with lock_ already held by pushScroll. It queues the stored position although nothing
// moved, a case in which pushCursorMove would add no event.
void HidSys::repeatCursorMove()
{
    if (HidEvent* newest = newestLocked(); newest != nullptr && newest->kind == HidEventKind::CursorMove) {
        newest->x[0] = lastX_;
        newest->y[0] = lastY_;
        return;
    }
    HidEvent cursor = makeEvent(HidEventKind::CursorMove);
    cursor.addPoint(lastX_, lastY_);
    pushLocked(cursor);
}

void HidSys::pushScroll(float delta)
{
    std::lock_guard guard(lock_);
    HidEvent scroll = makeEvent(HidEventKind::Scroll);
    scroll.delta = delta;
    pushLocked(scroll);
    repeatCursorMove();
}

void HidSys::pushKey(int action, int key, int modifiers)
{
    // Actions other than 0 (up) and 1 (down) add no event.
    if (action != 0 && action != 1) {
        return;
    }
    HidEvent event = makeEvent(action == 1 ? HidEventKind::KeyDown : HidEventKind::KeyUp);
    event.key = key;
    event.modifiers = modifiers;
    // The event is filled in beforehand, so the lock covers only the change to the queue.
    std::lock_guard guard(lock_);
    pushLocked(event);
}

void HidSys::pushChar(unsigned character)
{
    HidEvent event = makeEvent(HidEventKind::Char);
    event.character = int32_t(character);
    std::lock_guard guard(lock_);
    pushLocked(event);
}

void HidSys::pushCursorEnter()
{
    std::lock_guard guard(lock_);
    pushLocked(makeEvent(HidEventKind::CursorEnter));
}

void HidSys::pushCursorLeave()
{
    std::lock_guard guard(lock_);
    pushLocked(makeEvent(HidEventKind::CursorLeave));
}

void HidSys::cancelTouch()
{
    // The touches table belongs to the dispatch, which runs on this thread.
    HidEvent cancel = makeEvent(HidEventKind::TouchCancel);
    // Dispatch removes the tracked touch nearest to a cancelled point. Sending the position of
    // entry 0 therefore takes out one touch per cancel event, and (0, 0) serves when none is
    // tracked.
    if (touches_.count > 0) {
        cancel.addPoint(touches_.x[0], touches_.y[0]);
    } else {
        cancel.addPoint(0, 0);
    }
    std::lock_guard guard(lock_);
    pushLocked(cancel);
}

} // namespace dravel::fw::io::hid
