#include "game/app/util/TimerList.h"

#include <cstddef>
#include <utility>

#include "game/app/util/DebugAssert.h"

namespace mirel::app::util {

// Main thread only.
TimerList* TimerList::s_instance = nullptr;

TimerList* TimerList::create()
{
    MIREL_ASSERT(s_instance == nullptr);
    // When the handler lets the caller go on, the first list stays: its
    // timers are still stepped by the main frame.
    if (s_instance == nullptr) {
        s_instance = new TimerList();
    }
    return s_instance;
}

TimerList* TimerList::instance()
{
    return s_instance;
}

void TimerList::destroy()
{
    delete s_instance;
    s_instance = nullptr;
}

TimerList::~TimerList()
{
    // Holders of a timer see it stopped, not running without a stepper.
    for (const Entry& entry : entries_) {
        if (entry.timer) {
            entry.timer->stop();
        }
    }
}

void TimerList::add(std::shared_ptr<TimerObject> timer, bool removeWhenStopped)
{
    if (timer) {
        timer->start();
    }
    entries_.push_back(Entry{removeWhenStopped, std::move(timer)});
}

void TimerList::step(float dt)
{
    // By index, over the entries present now, with a held reference: a
    // callback may append timers, which would move the vector under an
    // iterator and would otherwise be stepped in the frame that made them.
    const std::size_t present = entries_.size();
    for (std::size_t index = 0; index < present; ++index) {
        const std::shared_ptr<TimerObject> timer = entries_[index].timer;
        if (timer && timer->isRunning()) {
            timer->advance(dt);
        }
        const bool keep = timer && (timer->isRunning() || !entries_[index].removeWhenStopped);
        if (!keep) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
            return;
        }
    }
}

} // namespace mirel::app::util
