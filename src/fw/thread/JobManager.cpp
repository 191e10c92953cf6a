// Posting, the owner's per-frame step, waiting and cancelling.
#include "dravel/fw/thread/JobManager.h"

#include "JobRecord.h"
#include "dravel/fw/time/ThreadUtil.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"

#include <unistd.h>

#include <new>
#include <utility>

namespace dravel::fw::thread {

void JobManager::JobQueue::push(std::unique_ptr<JobRecord> record)
{
    std::lock_guard lock(mutex);
    records.push_back(std::move(record));
}

std::unique_ptr<JobManager::JobRecord> JobManager::JobQueue::pop()
{
    std::lock_guard lock(mutex);
    if (records.empty()) {
        return nullptr;
    }
    std::unique_ptr<JobRecord> record = std::move(records.front());
    records.pop_front();
    return record;
}

// Empties the queue in one step, so the caller runs jobs and completions without the lock and
// these may push to the same queue.
std::deque<std::unique_ptr<JobManager::JobRecord>> JobManager::JobQueue::takeAll()
{
    std::lock_guard lock(mutex);
    return std::exchange(records, {});
}

bool JobManager::JobQueue::empty()
{
    std::lock_guard lock(mutex);
    return records.empty();
}

JobManager::JobManager(std::string name) : name_(std::move(name)) {}

JobManager::~JobManager()
{
    pool_.join();
}

// Returns null if the allocation fails. A threadCount of 0 or less starts no threads, and jobs
// then run inside update(). The result is released with destroyInstance.
JobManager* JobManager::createAndStart(std::string name, int threadCount)
{
    JobManager* manager = new (std::nothrow) JobManager(std::move(name));
    if (manager == nullptr) {
        assertionFailed(__FILE__, __LINE__, nullptr, "man");
        return nullptr;
    }
    if (threadCount > 0) {
        manager->pool_.start(threadCount);
    }
    return manager;
}

// Joins the pool, deletes the manager and clears the caller's pointer; null is accepted. No
// update() is made here, so whoever needs the outstanding completions has to call waitAll() first.
void JobManager::destroyInstance(JobManager*& manager)
{
    if (manager == nullptr) {
        return;
    }
    manager->pool_.join();
    delete manager;
    manager = nullptr;
}

// Enters the job in the status table and the in-flight count before queuing it, since a worker may
// take the record the moment it is pushed. Returns the new id, or 0 when the manager is closed.
// With wake false an ordinary job is queued without signalling a thread.
uint64_t JobManager::post(Job job, Completion done, Completion setAside, Completion cancelled, Queue queue, bool wake)
{
    if (isClosed()) {
        return 0;
    }
    uint64_t id = nextId_.load(std::memory_order_relaxed);
    // nextId_ holds the id handed out last. A failed exchange reloads id; a successful one leaves
    // the old value in it, which is why idAfter is applied once more below.
    while (!nextId_.compare_exchange_weak(id, idAfter(id), std::memory_order_relaxed)) {
    }
    id = idAfter(id);
    {
        std::lock_guard lock(statusMutex_);
        statusTable_.try_emplace(id, static_cast<int32_t>(Status::Queued));
    }
    inFlight_.fetch_add(1, std::memory_order_acq_rel);

    auto record = std::make_unique<JobRecord>();
    record->manager = this;
    record->id = id;
    record->job = std::move(job);
    record->done = std::move(done);
    record->setAside = std::move(setAside);
    record->cancelled = std::move(cancelled);
    record->postedNs = steadyNowNs();
    if (queue == Queue::AfterIdle) {
        // Counted before it is queued, so update() never sees it uncounted.
        afterIdleCount_.fetch_add(1, std::memory_order_acq_rel);
        afterIdleQueue_.push(std::move(record));
    } else {
        runQueue_.push(std::move(record));
        if (wake && pool_.threadCount() > 0) {
            wakeOne();
        }
    }
    return id;
}

uint64_t JobManager::addJob(Job job, Completion done, Completion setAside, Completion cancelled)
{
    return post(std::move(job), std::move(done), std::move(setAside), std::move(cancelled), Queue::Run, true);
}

// The owner's step: completions run on the calling thread, and without a pool the queued jobs do
// too. The sweep comes first, so a status set to completed in this call can still be read until
// the next one.
void JobManager::update()
{
    mainThreadId_.store(static_cast<int32_t>(::gettid()), std::memory_order_release);
    {
        std::lock_guard lock(statusMutex_);
        std::erase_if(statusTable_, [](const auto& entry) {
            const auto status = static_cast<Status>(entry.second);
            return status == Status::None || status == Status::DoneCompleted || status == Status::SetAsideCompleted ||
                   status == Status::CancelledCompleted;
        });
    }
    runCompletions(doneQueue_, Status::Done, Status::DoneCompleted);
    runCompletions(setAsideQueue_, Status::SetAside, Status::SetAsideCompleted);
    runCompletions(cancelledQueue_, Status::Cancelled, Status::CancelledCompleted);
    releaseAfterIdleJobs();
    if (pool_.threadCount() == 0 && !stop_.load(std::memory_order_acquire)) {
        for (auto& record : runQueue_.takeAll()) {
            runJob(std::move(record));
        }
    }
}

void JobManager::runCompletions(JobQueue& queue, Status pending, Status completed)
{
    // Taking an empty queue still builds a deque, which allocates: idle
    // managers stepped every frame must not.
    if (queue.empty()) {
        return;
    }
    for (auto& record : queue.takeAll()) {
        const Completion* completion = &record->done;
        int32_t stage = record->doneStage;
        if (pending == Status::SetAside) {
            completion = &record->setAside;
            stage = record->setAsideStage;
        } else if (pending == Status::Cancelled) {
            completion = &record->cancelled;
            stage = record->cancelledStage;
        }
        if (*completion) {
            (*completion)(record->endInfo(pending, stage));
        }
        {
            std::lock_guard lock(statusMutex_);
            auto entry = statusTable_.find(record->id);
            if (entry != statusTable_.end() && entry->second == static_cast<int32_t>(pending)) {
                entry->second = static_cast<int32_t>(completed);
            }
        }
        // Lowered only after the completion has returned, so waitAll does not see zero while one
        // is still running.
        inFlight_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

// An after-idle job starts only once every job posted before it has completed:
// everything still in flight is after-idle and no other queue holds a record.
void JobManager::releaseAfterIdleJobs()
{
    // Two after-idle jobs and one ordinary job running give 3 in flight against 2, so nothing
    // moves; once the ordinary one completes, 2 equals 2 and both are released. An ordinary job
    // posted later delays them just the same.
    if (afterIdleQueue_.empty() ||
        inFlight_.load(std::memory_order_acquire) != afterIdleCount_.load(std::memory_order_acquire) ||
        !runQueue_.empty() || !doneQueue_.empty() || !setAsideQueue_.empty() || !cancelledQueue_.empty()) {
        return;
    }
    for (auto& record : afterIdleQueue_.takeAll()) {
        // inFlight_ keeps counting the released job, so a newer after-idle job waits for it: 2
        // released and 1 new give 3 against 1.
        afterIdleCount_.fetch_sub(1, std::memory_order_acq_rel);
        runQueue_.push(std::move(record));
        if (pool_.threadCount() > 0) {
            wakeOne();
        }
    }
}

// Steps update() itself, so completions run on the calling thread, which is also recorded as the
// main thread. With jobs in flight even a timeout of 0 gets one step, and the 100 ms sleep can
// carry the wait past its limit.
bool JobManager::waitAll(std::chrono::milliseconds timeout)
{
    const auto start = std::chrono::steady_clock::now();
    while (inFlight() != 0) {
        update();
        if (inFlight() == 0) {
            break;
        }
        const std::chrono::duration<double, std::milli> waited = std::chrono::steady_clock::now() - start;
        if (waited >= timeout) {
            debugPrint("<JobManager::waitAll> '%s' gave up after %g ms with %d jobs in flight", name_.c_str(),
                       waited.count(), inFlight());
            return false;
        }
        // Without a pool update() runs the jobs itself, so sleeping would only add delay.
        if (pool_.threadCount() > 0) {
            time::ThreadUtil::sleepMilliseconds(100);
        }
    }
    return true;
}

// Jobs whose work has finished keep their status, so they still get their
// done completion and leave the table afterwards.
void JobManager::cancelAll()
{
    {
        std::lock_guard lock(statusMutex_);
        // Only the table changes here: the records stay in their queues, and inFlight_ counts them
        // until runCompletions has handled them.
        for (auto& entry : statusTable_) {
            const auto status = static_cast<Status>(entry.second);
            if (status == Status::Queued || status == Status::Running || status == Status::SetAside) {
                entry.second = static_cast<int32_t>(Status::Cancelled);
            }
        }
    }
    if (pool_.threadCount() > 0) {
        wakeAll();
    }
}

// None stands for an id that is unknown or already swept by update().
JobManager::Status JobManager::status(uint64_t id) const
{
    std::lock_guard lock(statusMutex_);
    const auto entry = statusTable_.find(id);
    return entry == statusTable_.end() ? Status::None : static_cast<Status>(entry->second);
}

// The count is raised under workMutex_ before the signal, so the request is recorded even when no
// thread is waiting at that moment.
void JobManager::wakeOne()
{
    {
        std::lock_guard lock(workMutex_);
        ++pendingWakeUps_;
    }
    workSignal_.notify_one();
}

void JobManager::wakeAll()
{
    {
        std::lock_guard lock(workMutex_);
        pendingWakeUps_ += static_cast<uint64_t>(pool_.threadCount());
    }
    workSignal_.notify_all();
}

} // namespace dravel::fw::thread
