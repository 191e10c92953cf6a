// The session's one worker and its queue of task codes. The queue's indices
// are pushed and popped under the work semaphore's mutex, so the main thread
// and the worker never see them half-changed.
#include <chrono>

#include "purchase/Client.h"
#include "Client_local.h"

namespace purchase {

namespace {

// Stopping asks the worker every 10 ms and gives up after 20 s.
constexpr auto kStopPoll = std::chrono::milliseconds(10);
constexpr auto kStopLimit = std::chrono::seconds(20);

} // namespace

void Client::pushTask(int code)
{
    std::lock_guard lock(queueMutex_);
    // One slot stays free, so at most 15 tasks wait; a task that does not fit
    // is dropped, but the worker is woken all the same.
    if (queueCount_ < kQueueSlots - 1) {
        queue_[queueWrite_] = code;
        queueWrite_ = static_cast<std::uint16_t>((queueWrite_ + 1) % kQueueSlots);
        ++queueCount_;
    }
    ++workCount_;
    workCondition_.notify_one();
}

int Client::queuedCount() const
{
    std::lock_guard lock(queueMutex_);
    return queueCount_;
}

void Client::runWorker()
{
    while (processTasks() >= 0) {
    }
    workerFinished_.store(true, std::memory_order_release);
}

int Client::processTasks()
{
    int code = 0;
    {
        std::unique_lock lock(queueMutex_);
        workCondition_.wait(lock, [this] { return workCount_ > 0; });
        --workCount_;
        workerBusy_.store(true, std::memory_order_release);
        if (queueCount_ == 0) {
            workerBusy_.store(false, std::memory_order_release);
            return 0;
        }
        code = queue_[queueRead_];
        queueRead_ = static_cast<std::uint16_t>((queueRead_ + 1) % kQueueSlots);
        --queueCount_;
    }
    int result = 0;
    // File downloads and unpacking (codes 4 to 6) are not part of this
    // session; they and unknown codes are taken off the queue and ignored.
    if (code == session::kExchangeTask) {
        result = exchangeRequest();
    }
    workerBusy_.store(false, std::memory_order_release);
    return result;
}

void Client::stop()
{
    if (!isStarted()) {
        return;
    }
    started_.store(false, std::memory_order_release);
    joinWorker();
    closeConnection();
    // A later start-up reads the application's server anew.
    if (isWorkerFinished()) {
        serverAddress_.clear();
    }
    std::lock_guard lock(queueMutex_);
    queueRead_ = queueWrite_ = queueCount_ = 0;
    workCount_ = 0;
}

void Client::joinWorker()
{
    const auto limit = std::chrono::steady_clock::now() + kStopLimit;
    while (!isWorkerFinished()) {
        if (std::chrono::steady_clock::now() >= limit) {
            log("session worker did not stop within 20 s; left running\n");
            break;
        }
        pushTask(session::kExchangeTask);
        std::this_thread::sleep_for(kStopPoll);
    }
    if (workerThread_.joinable()) {
        if (isWorkerFinished()) {
            workerThread_.join();
        } else {
            workerThread_.detach();
        }
    }
}

bool Client::abandonOperation(int code)
{
    if (code == kNoOperation || currentOperation() != code || queuedCount() != 0 || isWorkerBusy()) {
        return false;
    }
    currentOperation_.store(kNoOperation, std::memory_order_release);
    phase_ = 0;
    if (tcpMode()) {
        closeConnection();
    }
    return true;
}

} // namespace purchase
