// Running a callable on a manager and waiting until it has run.
#include "dravel/fw/thread/JobManager.h"

#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/util/LogOutput.h"

#include <unistd.h>

namespace dravel::fw::thread {

namespace {

// Shared by the waiting thread and the job, so either may finish first.
struct Handoff {
    std::mutex mutex;
    std::condition_variable signal;
    bool finished = false;
    bool ran = false;
    bool abandoned = false; // the waiter timed out: the callable must not run any more
};

} // namespace

bool JobManager::invokeAndWait(const std::function<void()>& callable, std::chrono::milliseconds timeout)
{
    const bool hasThreads = pool_.threadCount() > 0;
    const bool onUpdateThread = mainThreadId_.load(std::memory_order_acquire) == static_cast<int32_t>(::gettid());
    if ((!hasThreads && onUpdateThread) || (hasThreads && onWorkerThread())) {
        callable(); // the job could only run on this very thread: waiting would never end
        return true;
    }

    auto handoff = std::make_shared<Handoff>();
    const auto run = [handoff, callable](const JobStartInfo&) {
        std::lock_guard lock(handoff->mutex);
        if (handoff->abandoned) {
            return;
        }
        callable();
        handoff->ran = true;
        handoff->finished = true;
        handoff->signal.notify_all();
    };
    const auto cancelled = [handoff](const JobEndInfo&) {
        std::lock_guard lock(handoff->mutex);
        handoff->finished = true;
        handoff->signal.notify_all();
    };
    if (post(run, {}, {}, cancelled, Queue::Run, true) == 0) {
        debugPrint("<JobManager::postAndWait> '%s' is closed", name_.c_str());
        return false;
    }

    std::unique_lock lock(handoff->mutex);
    if (!handoff->signal.wait_for(lock, timeout, [&] { return handoff->finished; })) {
        handoff->abandoned = true;
        debugPrint("<JobManager::postAndWait> '%s' gave up after %lld ms", name_.c_str(),
                   static_cast<long long>(timeout.count()));
        return false;
    }
    if (!handoff->ran) {
        debugPrint("<JobManager::postAndWait> '%s' cancelled the call before it ran", name_.c_str());
    }
    return handoff->ran;
}

bool JobManager::postAndWait(const std::function<void()>& callable)
{
    JobManager* manager = frame::mainFrameJobManager();
    if (manager == nullptr) {
        debugPrint("<JobManager::postAndWait> the root frame has no job manager");
        return false;
    }
    return manager->invokeAndWait(callable);
}

} // namespace dravel::fw::thread
