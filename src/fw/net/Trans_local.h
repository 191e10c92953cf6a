#pragma once
// The transfer utilities' process-wide state, shared by TransUtil.cpp and
// TransHandle.cpp: the four listener registries, the string pool, the null
// stream and the handle mutex.
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <curl/curl.h>

#include "dravel/fw/net/TransListeners.h"

namespace dravel::fw::net::trans {

// Easy handle → weak listener; the lock is held only for a look-up, an
// insertion or a removal, never while a listener runs.
template <typename Listener>
class ListenerRegistry {
public:
    explicit ListenerRegistry(const char* name) : name_(name) {}

    const char* name() const { return name_; }
    // False, keeping the entry there, when the handle has one already.
    bool add(CURL* handle, const std::weak_ptr<Listener>& listener)
    {
        std::lock_guard lock(mutex_);
        return entries_.emplace(handle, listener).second;
    }
    void remove(CURL* handle)
    {
        std::lock_guard lock(mutex_);
        entries_.erase(handle);
    }
    std::shared_ptr<Listener> find(CURL* handle)
    {
        std::lock_guard lock(mutex_);
        const auto iter = entries_.find(handle);
        return iter == entries_.end() ? nullptr : iter->second.lock();
    }
    std::size_t size()
    {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    const char* name_;
    std::mutex mutex_;
    std::unordered_map<CURL*, std::weak_ptr<Listener>> entries_;
};

struct TransGlobals {
    ListenerRegistry<IOnProgressTrans> progress{"sCurlonProgressListeners"};
    ListenerRegistry<IOnHeaderTrans> header{"sCurlOnHeaderListeners"};
    ListenerRegistry<IOnWriteTrans> write{"sCurlOnWriteListeners"};
    ListenerRegistry<IOnReadTrans> read{"sCurlOnReadListeners"};
    std::mutex poolMutex;
    // The front of a handle's list is its newest string.
    std::map<CURL*, std::list<std::string>> stringPool;
    std::FILE* nullFileStream = nullptr;
    std::mutex handleMutex;
};

// Exists from its first use to the end of the process.
TransGlobals& transGlobals();

} // namespace dravel::fw::net::trans
