#pragma once
// Runs the runtime's URL loads off the main thread: loaders wait in a local
// and an HTTP queue, every frame each waiting loader becomes a job on the
// local (2 threads) or the HTTP (4 threads) job manager, loads in flight
// raise their progress, and finished ones are retired and released a frame
// later. There is one manager; while it lives, loaders queue with it.
#include <deque>
#include <list>
#include <memory>

#include "dravel/flcore/FLURLLoader_impl.h"
#include "dravel/flcore/fl_allocator.h"
#include "dravel/flcore/fl_loading_info.h"
#include "dravel/flcore/fl_object.h"
#include "dravel/flcore/fl_shared_ptr_type.h"
#include "dravel/fw/thread/JobManager.h"

namespace dravel::flcore {

class fl_url_loader_manager_impl : public fl_unique_base, public fl_object {
public:
    using LoaderPtr = fl_shared_ptr<fl::flash::net::FLURLLoader_impl>;
    using InfoList = std::list<fl_shared_ptr<__fl_loading_info>, fl_allocator<fl_shared_ptr<__fl_loading_info>>>;

    // Traces "Initialized fl_url_loader_manager", starts both job managers
    // and becomes the live manager.
    fl_url_loader_manager_impl();
    // Traces "Finalized fl_url_loader_manager"; joins and destroys the local
    // job manager, then the HTTP one.
    ~fl_url_loader_manager_impl() override;
    fl_url_loader_manager_impl(const fl_url_loader_manager_impl&) = delete;
    fl_url_loader_manager_impl& operator=(const fl_url_loader_manager_impl&) = delete;
    const std::type_info& getTypeInfo() const override { return typeid(fl_url_loader_manager_impl); }

    // The manager alive now, or null.
    static fl_url_loader_manager_impl* live();

    // Main thread: the loader waits for the next frame step.
    void enqueue(LoaderPtr loader, bool http);
    // Main thread, once a frame: releases the loads retired last frame,
    // starts every waiting loader, raises due progress, retires finished
    // loads, then runs both job managers' main-thread steps.
    void onFrame();
    // Waiting loaders are dropped; loads in flight are aborted and raise
    // nothing more.
    void dispose();
    // The shutdown step after dispose: progress and retirement of both
    // kinds; true once no load is in flight.
    bool collectForShutdown();

    std::size_t waitingCount() const { return localQueue_.size() + httpQueue_.size(); }
    std::size_t activeCount() const { return localActive_.size() + httpActive_.size(); }
    std::size_t completedCount() const { return completed_.size(); }

private:
    using Queue = std::deque<LoaderPtr, fl_allocator<LoaderPtr>>;
    using JobRoutine = void (fl::flash::net::FLURLLoader_impl::*)(const fw::thread::JobManager::JobStartInfo&);

    void update(Queue& queue, InfoList& active, fw::thread::JobManager& jobs, JobRoutine routine);
    void collectFinished(InfoList& active);

    Queue localQueue_;
    Queue httpQueue_;
    InfoList localActive_;
    InfoList httpActive_;
    InfoList completed_;
    fw::thread::JobManager* localJobs_ = nullptr;
    fw::thread::JobManager* httpJobs_ = nullptr;
};

} // namespace dravel::flcore
