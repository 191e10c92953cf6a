/*
 * Runs URL loads on two job managers, one for local and one for HTTP loads, and follows them until
 * they finish. enqueue() only stores a loader; onFrame() turns queued loaders into loading
 * records, posts their jobs and moves finished records to completed_. Record and loader refer to
 * each other during a load, so that link has to be broken when the load is retired. For shutdown,
 * dispose() drops the queues and closes active loads, and collectForShutdown() then reports when
 * none is left.
 */
#include "dravel/flcore/fl_url_loader_manager.h"

#include <atomic>
#include <initializer_list>
#include <string>
#include <utility>

#include "dravel/flcore/fl_trace.h"
#include "dravel/fw/util/Assert.h"

namespace dravel::flcore {
namespace {

// Stored with release at the end of the constructor and loaded with acquire in live(), so a thread
// that sees the pointer also sees the job managers already set up.
std::atomic<fl_url_loader_manager_impl*> sLiveManager{nullptr};

fw::thread::JobManager* startJobs(const char* name, int threads)
{
    auto* man = new fw::thread::JobManager(name);
    DRAVEL_ASSERT(man);
    if (man->threadPool().threadCount() == 0) man->threadPool().start(threads);
    return man;
}

void stopJobs(fw::thread::JobManager*& jobs)
{
    if (jobs == nullptr) return;
    // The threads must have ended before the delete, or a worker could still be using the manager.
    jobs->threadPool().join();
    delete jobs;
    jobs = nullptr;
}

} // namespace

fl_url_loader_manager_impl::fl_url_loader_manager_impl()
{
    fl::traceLine("Initialized fl_url_loader_manager");
    localJobs_ = startJobs("fl_url_loader_local", 2);
    httpJobs_ = startJobs("fl_url_loader_http", 4);
    sLiveManager.store(this, std::memory_order_release);
}

fl_url_loader_manager_impl::~fl_url_loader_manager_impl()
{
    fl_url_loader_manager_impl* self = this;
    // Clears the pointer only if it still names this instance, so a manager that registered later
    // stays reachable. This precedes the joins, so live() no longer returns this object while its
    // jobs run out. A failed exchange overwrites its first argument, hence the local copy.
    sLiveManager.compare_exchange_strong(self, nullptr);
    fl::traceLine("Finalized fl_url_loader_manager");
    stopJobs(localJobs_);
    stopJobs(httpJobs_);
    // Loads never retired would keep their loaders and records alive in a
    // cycle; every job has ended by now.
    for (InfoList* active : {&localActive_, &httpActive_}) {
        for (const auto& info : *active) {
            if (info->loader) info->loader->loadingInfo_.reset();
        }
    }
}

fl_url_loader_manager_impl* fl_url_loader_manager_impl::live()
{
    return sLiveManager.load(std::memory_order_acquire);
}

void fl_url_loader_manager_impl::enqueue(LoaderPtr loader, bool http)
{
    (http ? httpQueue_ : localQueue_).push_back(std::move(loader));
}

void fl_url_loader_manager_impl::update(Queue& queue, InfoList& active, fw::thread::JobManager& jobs,
                                        JobRoutine routine)
{
    while (!queue.empty()) {
        fl_shared_ptr<__fl_loading_info> info = fl_make_loading_info(std::move(queue.front()));
        queue.pop_front();
        // Added before the loader is tested, so a null loader leaves a record without a job, which
        // collectFinished() then retires.
        active.push_back(info);
        LoaderPtr loader = info->loader;
        DRAVEL_ASSERT(loader);
        if (!loader) continue;
        loader->loadingInfo_ = info;
        jobs.post(
            [loader, routine](const fw::thread::JobManager::JobStartInfo& start) {
                DRAVEL_ASSERT(loader);
                if (loader) ((*loader).*routine)(start);
            },
            {}, {}, {}, fw::thread::JobManager::Queue::Run, true);
    }
}

void fl_url_loader_manager_impl::collectFinished(InfoList& active)
{
    for (auto entry = active.begin(); entry != active.end();) {
        const LoaderPtr& loader = (*entry)->loader;
        if (!loader) {
            // A null entry has no job to wait for.
            completed_.push_back(*entry);
            entry = active.erase(entry);
            continue;
        }
        // Posted before the state test, so that the last change in progress is still reported when
        // the load has finished.
        loader->postProgressIfChanged();
        if (loader->state() == 8) {
            loader->loadingInfo_.reset();
            // The loader reference points into this entry and must not be used after the erase
            // below.
            completed_.push_back(*entry);
            entry = active.erase(entry);
        } else {
            ++entry;
        }
    }
}

void fl_url_loader_manager_impl::onFrame()
{
    // Records retired in one frame stay in completed_ until the next one begins.
    completed_.clear();
    update(localQueue_, localActive_, *localJobs_, &fl::flash::net::FLURLLoader_impl::loadLocal);
    update(httpQueue_, httpActive_, *httpJobs_, &fl::flash::net::FLURLLoader_impl::loadHttp);
    collectFinished(localActive_);
    collectFinished(httpActive_);
    localJobs_->update();
    httpJobs_->update();
}

void fl_url_loader_manager_impl::dispose()
{
    localQueue_.clear();
    // Closing does not remove a record from the active list; collectFinished() does that once the
    // loader reaches its final state.
    for (const auto& info : localActive_) {
        if (info->loader) info->loader->close();
    }
    httpQueue_.clear();
    for (const auto& info : httpActive_) {
        if (info->loader) info->loader->close();
    }
}

bool fl_url_loader_manager_impl::collectForShutdown()
{
    collectFinished(localActive_);
    collectFinished(httpActive_);
    return localActive_.empty() && httpActive_.empty();
}

} // namespace dravel::flcore
