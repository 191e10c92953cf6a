#include "dravel/fw/debug/EventTrace.h"

#include <atomic>

namespace dravel::fw::debug {
namespace {

// Atomic: a sound may be made off the main thread.
std::atomic<EventObserver*> g_eventObserver{nullptr};

} // namespace

void setEventObserver(EventObserver* observer)
{
    g_eventObserver = observer;
}

EventObserver* eventObserver()
{
    return g_eventObserver;
}

} // namespace dravel::fw::debug
