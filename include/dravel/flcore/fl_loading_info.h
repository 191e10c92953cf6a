#pragma once
// The record a URL load in flight shares between its job on a worker thread
// and the main thread, with the one lock between them: a spin lock held only
// around single steps (reading the request, writing the loader's fields,
// queuing an event), never across a transfer or a file read.
#include <atomic>
#include <cstdint>
#include <utility>

#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::fl::flash::net {
class FLURLLoader_impl;
} // namespace dravel::fl::flash::net

namespace dravel::flcore {

struct __fl_loading_info {
    explicit __fl_loading_info(fl_shared_ptr<fl::flash::net::FLURLLoader_impl> owner) : loader(std::move(owner)) {}

    // Exchanges 1 in until 0 comes back, yielding after every 256 misses.
    void acquire();
    void release() { lock.exchange(0, std::memory_order_release); }

    // Keeps the loader alive while its load is in flight.
    fl_shared_ptr<fl::flash::net::FLURLLoader_impl> loader;
    // The received count the last progress event carried.
    std::atomic<std::uint64_t> lastReportedBytes{0};
    std::atomic<std::int32_t> lock{0};
};

// Holds a record's spin lock for one step.
class fl_loading_lock {
public:
    explicit fl_loading_lock(__fl_loading_info& info) : info_(info) { info_.acquire(); }
    ~fl_loading_lock() { info_.release(); }
    fl_loading_lock(const fl_loading_lock&) = delete;
    fl_loading_lock& operator=(const fl_loading_lock&) = delete;

private:
    __fl_loading_info& info_;
};

// The record and its shared count in one block of the runtime's allocator.
fl_shared_ptr<__fl_loading_info> fl_make_loading_info(fl_shared_ptr<fl::flash::net::FLURLLoader_impl> loader);

} // namespace dravel::flcore
