#pragma once
// The HID event queue: the window layer's pointer, wheel and keyboard events
// are pushed here as they arrive and handed once per frame, in arrival order,
// to every registered listener. Mouse buttons become touches (left = one
// point, right = two points one pixel either side of the cursor) so that GUI
// and game code handle mouse and touch input through one path.
//
// Producers take the lock around their buffer work; the dispatch takes it only
// to move the pending events out, and calls listeners without it, so a
// listener may push events (they reach the next dispatch).
//
// Full buffer: a push that finds 63 events pending drops the oldest pointer
// move (TouchMove or CursorMove) to make room, so key and character events are
// not lost to a flood of moves; with no move to drop the push is dropped. A
// dispatch that finds the buffer full treats the frame's pointer input as
// lost: it clears the touches, sends one TouchCancel with no points to every
// listener and then delivers only the batch's KeyDown, KeyUp and Char events,
// in order, so key states stay consistent.
#include <cstdint>
#include <mutex>
#include <vector>

#include "dravel/fw/io/hid/HidEvent.h"
#include "dravel/fw/io/hid/IHidSysCallback.h"

namespace dravel::fw::io::hid {

class HidSys {
public:
    static constexpr int kCapacity = 64;
    // One slot stays free, so at most 63 events are pending.
    static constexpr int kMaxPending = kCapacity - 1;

    // Makes the process-wide instance when there is none.
    static HidSys& createInstance();
    // The instance, or null before createInstance / after destroyInstance.
    static HidSys* getInstance();
    static void destroyInstance();

    HidSys() = default;
    HidSys(const HidSys&) = delete;
    HidSys& operator=(const HidSys&) = delete;

    // Main thread, outside a dispatch. Listeners are not owned; add does not
    // check for duplicates, remove takes out the first equal entry.
    void addListener(IHidSysCallback* listener);
    void removeListener(IHidSysCallback* listener);

    // Producers. Buttons: 0 left, 1 right, 2 middle (others are ignored). The
    // points are the last pushed cursor position; a press of a button already
    // held queues nothing, a release always queues its event.
    void pushMouseButton(int button, bool pressed);
    void pushCursorMove(int x, int y);
    // Queues the Scroll and re-sends the cursor position, under one lock.
    void pushScroll(float delta);
    // action 1 queues KeyDown, 0 KeyUp; repeats and other actions nothing.
    void pushKey(int action, int key, int modifiers);
    void pushChar(unsigned character);
    void pushCursorEnter();
    void pushCursorLeave();
    // Queues a TouchCancel at the first touch down, or at (0, 0) with none.
    void cancelTouch();

    // Once per frame on the main thread: advances the clock by dt and delivers
    // the pending events.
    void dispatch(float dt);

    int touchCount() const { return touches_.count; }
    const HidTouches& touches() const { return touches_; }
    // Seconds accumulated by dispatch.
    float clock() const { return clock_; }
    // The window's coordinate scale, set by the root frame on a resolution
    // change; the queue keeps it and does not apply it to points.
    void setCoordScale(float scale) { coordScale_ = scale; }
    float coordScale() const { return coordScale_; }
    int pending() const;

private:
    // All of these expect lock_ to be held.
    bool pushLocked(const HidEvent& event);
    bool dropOldestMoveLocked();
    HidEvent* newestLocked();
    void repeatCursorMove();

    void deliver(const HidEvent& event);

    mutable std::mutex lock_;
    int32_t buttonsHeld_ = 0;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
    HidTouches touches_;
    uint16_t head_ = 0;
    uint16_t tail_ = 0;
    uint16_t pending_ = 0;
    HidEvent events_[kCapacity];
    std::vector<IHidSysCallback*> listeners_;
    float clock_ = 0.0f;
    float coordScale_ = 1.0f;
    // The vibration pattern table and its loader thread belong here; they
    // plug in with the vibration patterns work.
};

} // namespace dravel::fw::io::hid
