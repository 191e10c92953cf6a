#pragma once
// The game's one list of live timers, stepped once per update by the main
// frame (created in its initialisation, destroyed at its termination).
#include <cstddef>
#include <memory>
#include <vector>

#include "game/app/util/TimerObject.h"

namespace mirel::app::util {

class TimerList {
public:
    // Makes the list. A second creation fails the assertion
    // "s_instance == nullptr" and returns the existing list.
    static TimerList* create();
    // Null before create and after destroy.
    static TimerList* instance();
    // Stops every timer, then deletes the list.
    static void destroy();

    // Appends {removeWhenStopped, timer} and starts the timer.
    void add(std::shared_ptr<TimerObject> timer, bool removeWhenStopped = true);
    // Steps every running timer in order (TimerObject::advance). The first
    // entry without a timer, or whose timer has stopped and is marked for
    // removal, is erased and the walk ends there: at most one removal per
    // step, and the entries behind it wait for the next step. Only the
    // entries present when the step began are walked: a timer a callback
    // adds steps from the next frame.
    void step(float dt);
    std::size_t size() const { return entries_.size(); }

    TimerList(const TimerList&) = delete;
    TimerList& operator=(const TimerList&) = delete;

private:
    struct Entry {
        bool removeWhenStopped = true;
        std::shared_ptr<TimerObject> timer;
    };

    TimerList() = default;
    ~TimerList();

    static TimerList* s_instance;
    std::vector<Entry> entries_;
};

} // namespace mirel::app::util
