#pragma once
// Every runtime object that receives events: a listener table per event type
// and the dispatch at one object, with the capture, target and bubbling walk
// over a display object's ancestors. Main thread only; no locks.
//
// Differences from the scripting model's dispatcher: removal takes no
// capture flag and removes both registrations; a type once listened to keeps
// its table entry, which hasEventListener reports; a dispatch that found an
// entry but reached no listener reports false.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "dravel/flcore/FLEventListener.h"
#include "dravel/flcore/FLEvent_impl.h"
#include "dravel/flcore/FLString.h"
#include "dravel/flcore/fl_allocator.h"
#include "dravel/flcore/fl_shared_base.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::fl::flash::events {

class FLIEventDispatcher_decl {
public:
    virtual ~FLIEventDispatcher_decl() = default;
    virtual void addEventListener(const FLString& type, const flcore::fl_shared_ptr<FLEventListener>& listener,
                                  const bool& useCapture, const std::int32_t& priority,
                                  const bool& useWeakReference) = 0;
    virtual bool dispatchEvent(flcore::fl_shared_ptr<FLEvent_impl> event) = 0;
    virtual bool hasEventListener(const FLString& type) = 0;
    virtual void removeEventListener(const FLString& type, const flcore::fl_shared_ptr<FLEventListener>& listener) = 0;
    virtual bool willTrigger(const FLString& type) = 0;
};

class FLEventDispatcher_impl : public FLBaseForShared_impl, public FLIEventDispatcher_decl {
public:
    FLEventDispatcher_impl() = default;
    FLEventDispatcher_impl(const FLEventDispatcher_impl&) = delete;
    FLEventDispatcher_impl& operator=(const FLEventDispatcher_impl&) = delete;

    const std::type_info& getTypeInfo() const override { return typeid(FLEventDispatcher_impl); }

    // A bound listener is always held strongly. The same listener object
    // with the same capture flag is added once; its priority stays.
    void addEventListener(const FLString& type, const flcore::fl_shared_ptr<FLEventListener>& listener,
                          const bool& useCapture, const std::int32_t& priority, const bool& useWeakReference) override;
    // True when no listener could take part (nothing to do), or when one did
    // and the default was not prevented. An empty event changes nothing and
    // gives false.
    bool dispatchEvent(flcore::fl_shared_ptr<FLEvent_impl> event) override;
    // Whether the type ever had a listener added here.
    bool hasEventListener(const FLString& type) override;
    // While a dispatch runs here only the first match is marked; otherwise
    // every match goes at once.
    void removeEventListener(const FLString& type, const flcore::fl_shared_ptr<FLEventListener>& listener) override;
    // hasEventListener here or at any display ancestor.
    bool willTrigger(const FLString& type) override;
    // The types with a table entry (a type once listened to keeps its entry).
    std::size_t listenerTypeCount() const { return listeners_.size(); }

private:
    struct ListenerRecord {
        boost::weak_ptr<FLEventListener> weak;
        // Empty for a listener added with a weak reference.
        flcore::fl_shared_ptr<FLEventListener> strong;
        std::int32_t priority;
        bool useCapture;
        bool removed;
    };
    // A list, so that a record being called stays where it is while the
    // sort places a listener added meanwhile.
    using ListenerList = std::list<ListenerRecord, flcore::fl_allocator<ListenerRecord>>;
    using ListenerTable = std::map<std::string, ListenerList, std::less<>,
                                   flcore::fl_allocator<std::pair<const std::string, ListenerList>>>;

    // The dispatch at this object alone; whether a listener took part.
    bool dispatchHere(const flcore::fl_shared_ptr<FLEvent_impl>& event);
    bool dispatchThroughAncestors(const flcore::fl_shared_ptr<FLEvent_impl>& event);
    void sweepRemovedRecords();

    ListenerTable listeners_;
    // A count, not a flag: a listener may dispatch here again, and records
    // the outer walk still visits may only be erased once every walk here
    // has ended.
    std::int32_t dispatchDepth_ = 0;
    bool removalsMarked_ = false;
};

} // namespace dravel::fl::flash::events
