// The worker threads: starting, the worker loop, running one job, joining.
#include "dravel/fw/thread/JobManager.h"

#include "JobRecord.h"
#include "dravel/fw/platform/ThreadName.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"

#include <system_error>

namespace dravel::fw::thread {

namespace {

constexpr const char* kDefaultThreadName = "dravel.jobmanager";
constexpr double kSlowJoinMs = 100.0;

// The manager whose worker the calling thread is, if any.
thread_local const JobManager* tlWorkerOf = nullptr;

} // namespace

// Compares against the thread-local marker that workerLoop sets, so a worker of another manager
// counts as a stranger here.
bool JobManager::onWorkerThread() const
{
    return tlWorkerOf == this;
}

void JobManager::ThreadPool::start(int count)
{
    for (int i = 0; i < count; ++i) {
        try {
            threads_.emplace_back([this] { manager_.workerLoop(); });
        } catch (const std::system_error&) {
            break; // keep the workers that did start
        }
    }
    // Stores the number of workers that really started, not the number asked for: with count 4 and
    // a failure on the third, the value is 2. invokeAndWait reads it to tell whether a worker can
    // take the call.
    threadCount_.store(static_cast<int>(threads_.size()), std::memory_order_release);
    if (threads_.empty()) {
        assertionFailed(__FILE__, __LINE__, nullptr, "num != 0");
    }
}

void JobManager::ThreadPool::join()
{
    // A worker waiting here would wait for its own exit, which cannot come while it is inside this
    // call. The check stands first, so a refused join leaves the manager unchanged.
    if (manager_.onWorkerThread()) {
        assertionFailed(__FILE__, __LINE__, "<JobManager::ThreadPool::join> called on one of its own workers",
                        "!onWorkerThread()");
        return;
    }
    {
        // stop_ is atomic, yet it is set under workMutex_: a worker tests it under the same mutex,
        // so the store cannot slip in between that test and the worker going to sleep, which would
        // lose the notify below.
        std::lock_guard lock(manager_.workMutex_);
        manager_.stop_.store(true, std::memory_order_release);
    }
    manager_.cancelAll();
    manager_.workSignal_.notify_all();

    if (!threads_.empty()) {
        const auto start = std::chrono::steady_clock::now();
        {
            std::unique_lock lock(manager_.workMutex_);
            // std::thread::join has no timeout, so the workers count themselves out and this wait
            // watches the count. That makes it possible to report a stuck job before waiting
            // without limit.
            const auto allExited = [this] { return manager_.exitedWorkers_ == static_cast<int>(threads_.size()); };
            if (!manager_.workerExited_.wait_for(lock, kWaitTimeout, allExited)) {
                // A job that never returns keeps its worker; the worker uses the
                // manager, so it cannot be left behind: say so and keep waiting.
                debugPrint("<JobManager::ThreadPool::join> '%s' still waiting for its workers after %lld ms",
                           manager_.name_.c_str(), static_cast<long long>(kWaitTimeout.count()));
                manager_.workerExited_.wait(lock, allExited);
            }
        }
        // All workers have left their loop by now, so these joins are short. They must come before
        // threads_.clear(), because destroying a joinable std::thread ends the process.
        for (std::thread& thread : threads_) {
            thread.join();
        }
        const std::chrono::duration<double, std::milli> joined = std::chrono::steady_clock::now() - start;
        if (joined.count() > kSlowJoinMs) {
            debugPrint("<JobManager::ThreadPool::join> %g ms", joined.count());
        }
        threads_.clear();
        threadCount_.store(0, std::memory_order_release);
    }

    // The completions of cancelled records run here, on the joining thread, before the queues are
    // emptied. Whatever the loop below takes out is discarded, so this order must stay.
    manager_.runCompletions(manager_.cancelledQueue_, Status::Cancelled, Status::CancelledCompleted);
    for (JobQueue* queue : {&manager_.runQueue_, &manager_.afterIdleQueue_, &manager_.doneQueue_,
                            &manager_.setAsideQueue_, &manager_.cancelledQueue_}) {
        queue->takeAll();
    }
    {
        std::lock_guard lock(manager_.statusMutex_);
        manager_.statusTable_.clear();
    }
    manager_.inFlight_.store(0, std::memory_order_release);
    manager_.afterIdleCount_.store(0, std::memory_order_release);
}

void JobManager::workerLoop()
{
    platform::setThreadName(name_.empty() ? kDefaultThreadName : name_);
    tlWorkerOf = this;
    for (;;) {
        std::unique_ptr<JobRecord> record;
        {
            std::unique_lock lock(workMutex_);
            // Sleeps until a wake-up is pending or stop_ is set. The stop test that follows comes
            // first, so a stopping worker leaves the remaining records in the queue for join to
            // deal with.
            workSignal_.wait(lock, [this] { return pendingWakeUps_ != 0 || stop_.load(std::memory_order_acquire); });
            if (stop_.load(std::memory_order_acquire)) {
                break;
            }
            // Each pass uses up one wake-up, even if the queue turns out to be empty; hence the
            // null test on the record below.
            --pendingWakeUps_;
            record = runQueue_.pop();
        }
        if (record) {
            runJob(std::move(record));
        }
    }
    tlWorkerOf = nullptr;
    {
        // Counted under workMutex_ because join evaluates its condition under it. The notify after
        // the unlock still finds the manager alive, as join also joins the thread itself before it
        // returns.
        std::lock_guard lock(workMutex_);
        ++exitedWorkers_;
    }
    workerExited_.notify_all();
}

// Takes the record through the status table: Queued becomes Running, and after the job Running
// becomes Done. Other code may change the entry meanwhile, so it is read before and after the job,
// and the value found decides which queue gets the record.
void JobManager::runJob(std::unique_ptr<JobRecord> record)
{
    Status status = Status::None;
    {
        std::lock_guard lock(statusMutex_);
        const auto entry = statusTable_.find(record->id);
        if (entry != statusTable_.end()) {
            // Only a queued entry moves on to Running. A job already set aside or cancelled keeps
            // its status and is passed on below without being run.
            if (entry->second == static_cast<int32_t>(Status::Queued)) {
                entry->second = static_cast<int32_t>(Status::Running);
            }
            status = static_cast<Status>(entry->second);
        }
    }
    if (status == Status::SetAside) {
        record->setAsideStage = 1;
        setAsideQueue_.push(std::move(record));
        return;
    }
    if (status == Status::Cancelled) {
        record->cancelledStage = 1;
        cancelledQueue_.push(std::move(record));
        return;
    }
    if (status != Status::Running) {
        assertionFailed(__FILE__, __LINE__, nullptr, "status == Status::RUN");
    }

    // For a job posted at 1000 ns, started at 1500 and finished at 4000, endInfo reports 500 ns of
    // waiting and 2500 ns of running.
    record->startedNs = steadyNowNs();
    if (record->job) {
        record->job(JobStartInfo{this, record->id, record->startedNs - record->postedNs});
    }
    record->finishedNs = steadyNowNs();

    {
        // The lock was released while the job ran, so the earlier iterator may be stale and the
        // entry has to be looked up again.
        std::lock_guard lock(statusMutex_);
        const auto entry = statusTable_.find(record->id);
        status = entry == statusTable_.end() ? Status::None : static_cast<Status>(entry->second);
        if (status == Status::Running) {
            entry->second = static_cast<int32_t>(Status::Done);
        }
    }
    if (status == Status::Running) {
        record->doneStage = 2;
        doneQueue_.push(std::move(record));
    } else if (status == Status::Cancelled) {
        // Stage 2 marks a cancellation noticed after the job had run, stage 1 above one noticed
        // before it started.
        record->cancelledStage = 2;
        cancelledQueue_.push(std::move(record));
    } else {
        assertionFailed(__FILE__, __LINE__, nullptr, "false");
        // Its completion step will never come, so it no longer counts as in flight.
        inFlight_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

} // namespace dravel::fw::thread
