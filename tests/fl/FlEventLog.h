#pragma once
// Test listeners of the runtime's events that record who heard an event, in
// which phase and at which object, and the runtime life (start-up and
// shut-down pairs) some objects need.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dravel/flcore/FLEventDispatcher_impl.h"
#include "dravel/flcore/FLEventListener.h"
#include "dravel/flcore/FLEvent_impl.h"
#include "dravel/flcore/fl_ctor_dtor.h"
#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::test {

using FlEvent = fl::flash::events::FLEvent_impl;
using FlListener = fl::flash::events::FLEventListener;

struct FlHeard {
    std::string who;
    std::int32_t phase;
    const void* currentTarget;
    const void* target;
};

// Outlives the listeners it makes.
class FlEventLog {
public:
    // A listener that records, then runs `also` with the event.
    flcore::fl_shared_ptr<FlListener> listener(std::string who, std::function<void(FlEvent&)> also = {})
    {
        return flcore::fl_make_shared<FlListener>(
            [this, who = std::move(who), also = std::move(also)](flcore::fl_shared_ptr<FlEvent> event) {
                heard.push_back({who, event->eventPhase(), event->currentTarget().get(), event->target().get()});
                if (also) also(*event);
            });
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const FlHeard& entry : heard) out.push_back(entry.who);
        return out;
    }

    std::vector<FlHeard> heard;
};

inline void listen(fl::flash::events::FLEventDispatcher_impl& at, const fl::FLString& type,
                   const flcore::fl_shared_ptr<FlListener>& listener, bool useCapture = false,
                   std::int32_t priority = 0, bool useWeakReference = false)
{
    at.addEventListener(type, listener, useCapture, priority, useWeakReference);
}

inline flcore::fl_shared_ptr<FlEvent> makeEvent(const fl::FLString& type, bool bubbles = false, bool cancelable = false)
{
    return flcore::fl_make_shared<FlEvent>(type, bubbles, cancelable);
}

// The runtime's start-up pairs run for the life of a test, its shut-down
// pairs at the end, as the runtime root runs them.
class FlRuntimeLife {
public:
    FlRuntimeLife() { flcore::fl_ctor_dtor::runConstructors(); }
    ~FlRuntimeLife() { flcore::fl_ctor_dtor::runDestructors(); }
    FlRuntimeLife(const FlRuntimeLife&) = delete;
    FlRuntimeLife& operator=(const FlRuntimeLife&) = delete;
};

} // namespace dravel::test
