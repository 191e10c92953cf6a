// The session's one worker and its queue of task codes. The queue's indices
// are pushed and popped under the work semaphore's mutex, so the main thread
// and the worker never see them half-changed.
#include <chrono>

#include "purchase/Client.h"
#include "Client_local.h"
#include "TaskQueue.h"

namespace purchase {

namespace {

// Stopping asks the worker every 10 ms and gives up after 20 s.
constexpr auto kStopPoll = std::chrono::milliseconds(10);
constexpr auto kStopLimit = std::chrono::seconds(20);

} // namespace

void Client::pushTask(int code)
{
    queue_->push(code);
}

int Client::queuedCount() const
{
    return queue_->count();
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
    int result = 0;
    // Unknown codes are taken off the queue and ignored.
    if (queue_->wait(code, workerBusy_)) {
        switch (code) {
        case session::kExchangeTask:
            result = exchangeRequest();
            break;
        case session::kDownloadTask:
            runDownloadTask();
            break;
        case session::kUnpackPatchTask:
        case session::kUnpackAppendTask:
            runUnpackTask(code == session::kUnpackPatchTask);
            break;
        default:
            break;
        }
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
    queue_->clear();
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
