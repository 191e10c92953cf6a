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
//
// The queue also holds the vibration pattern table: patterns of four-number
// steps by sound base name, read once from "root/data/vib.txt" on a loader
// thread and marked started at the queue's clock when their sound plays.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dravel/fw/io/hid/HidEvent.h"
#include "dravel/fw/io/hid/IHidSysCallback.h"

namespace dravel::fw::io::hid {

// The steps of one pattern in file order. Nothing reads a started pattern
// back yet; the meaning of a step's four numbers is left to a motor driver.
struct VibrationPattern {
    std::vector<std::array<float, 4>> steps;
    // 0 idle, else the queue's clock when the pattern's sound started. The
    // play hook writes it on the sound library's thread.
    std::atomic<float> startTime{0.0f};

    int32_t count() const { return static_cast<int32_t>(steps.size()); }
};

// By name, compared byte by byte.
using VibrationTable = std::map<std::string, VibrationPattern, std::less<>>;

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
    // Joins a vibration loader that is still running.
    ~HidSys();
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
    // Seconds accumulated by dispatch; any thread may read it.
    float clock() const { return clock_.load(std::memory_order_relaxed); }
    // The window's coordinate scale, set by the root frame on a resolution
    // change; the queue keeps it and does not apply it to points.
    void setCoordScale(float scale) { coordScale_ = scale; }
    float coordScale() const { return coordScale_; }
    int pending() const;

    // Starts the thread that parses "<workDir>/root/data/vib.txt" into the
    // vibration table; nothing when a loader was started already. A file
    // that cannot be read leaves the table unloaded, without a message.
    void startVibrationLoader(std::string workDir);
    // Joins the loader and frees the table, which is unloaded again.
    void stopVibrationLoader();
    // The table once the loader has parsed it, else null.
    const VibrationTable* vibrationTable() const;
    // The sound play hook, on whatever thread plays the sound: a pattern
    // named by the sound's base name starts at the clock (a started one keeps
    // its start), or goes idle when the sound plays silent. Music and voice
    // (categories 4 and 5) are ignored. The caller checks that the queue
    // exists.
    void onSoundPlayed(std::string_view name, int category, float volume);

private:
    // All of these expect lock_ to be held.
    bool pushLocked(const HidEvent& event);
    bool dropOldestMoveLocked();
    HidEvent* newestLocked();
    void repeatCursorMove();

    void deliver(const HidEvent& event);
    void loadVibrationPatterns(const std::string& workDir);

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
    // Written by dispatch on the main thread, read by the play hook.
    std::atomic<float> clock_{0.0f};
    float coordScale_ = 1.0f;
    // The loader is the table's only writer; it publishes the finished table
    // by setting vibrationLoaded_ last (release, read with acquire).
    VibrationTable vibrationPatterns_;
    std::atomic<bool> vibrationLoaded_{false};
    std::thread vibrationLoader_;
};

} // namespace dravel::fw::io::hid
