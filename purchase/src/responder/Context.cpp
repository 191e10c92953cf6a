// The context's life, its two queues, the worker loop and the main thread's
// resumable query.
#include "responder/Context.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "Context_local.h"
#include "purchase/SocketStartup.h"

namespace responder {
namespace {

// Shared by every context in the process, although it is set through a member of one.
std::atomic<double> gWaitScale{1.0};

constexpr std::uint32_t kAnswerWaitMs = 600;
constexpr std::int64_t kRetryPauseNs = 101'000'000;

} // namespace

std::uint32_t answerWaitMs()
{
    // Rounded up, so a tiny positive scale still waits 1 ms; a scale of 0.5 gives 300 ms.
    return static_cast<std::uint32_t>(std::ceil(kAnswerWaitMs * gWaitScale.load()));
}

std::int64_t retryPauseNs()
{
    return static_cast<std::int64_t>(std::ceil(kRetryPauseNs * gWaitScale.load()));
}

std::int64_t steadyNs()
{
    // The steady clock keeps the pauses and deadlines right when the system time is changed.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A full queue drops the new message without telling the caller. The queue has no lock of its own,
// so callers hold the one that belongs to it.
void MessageQueue::push(const Message& message)
{
    if (full()) {
        return;
    }
    slots[write] = message;
    write = (write + 1) % kSlots;
    ++count;
}

void MessageQueue::pop(Message& message)
{
    // Nothing checks for an empty queue here; the caller must, as runWorker does.
    message = slots[read];
    read = (read + 1) % kSlots;
    --count;
}

Context::Context(const Configuration& configuration) : state_(std::make_unique<State>())
{
    // Copies a fixed kHostBytes, and the forced terminator cuts a longer name to kHostBytes - 1
    // characters.
    std::memcpy(state_->host, configuration.host, kHostBytes);
    state_->host[kHostBytes - 1] = '\0';
    state_->portlow = configuration.portlow;
    state_->porthigh = configuration.porthigh;
    // The socket layer's own messages are not the discovery's to show.
    tvnsock::startup([](const char*) { return 0; });
    // Started last, because the worker reads the host and ports without a lock. It holds a plain
    // pointer to the state, which stays valid because the destructor joins the thread first.
    state_->worker = std::thread([state = state_.get()] { state->runWorker(); });
}

Context::~Context()
{
    // The flag is set before the wake so that the woken worker sees it. An exchange already under
    // way runs to its end, and the join waits for it. The socket and the startup reference go only
    // afterwards, since the worker uses both.
    state_->stop.store(true);
    {
        std::lock_guard lock(state_->wakeLock);
        ++state_->wakeCount;
    }
    state_->wake.notify_one();
    state_->worker.join();
    state_->socket.reset();
    tvnsock::cleanup();
}

bool Context::tcp() const
{
    return state_->tcp.load();
}

void Context::setTcp(bool tcp)
{
    // An open socket keeps its kind until it is rebuilt; requestReconnect makes the next exchange
    // do that.
    state_->tcp.store(tcp);
}

void Context::requestReconnect()
{
    state_->reconnect.store(true);
}

void Context::setWaitScale(double scale)
{
    gWaitScale.store(scale);
}

void Context::State::runWorker()
{
    while (!stop.load()) {
        {
            std::unique_lock lock(wakeLock);
            // Counting the wakes keeps one that arrives while the worker is busy. One wake drains
            // the whole queue, so a later wake may find nothing to do.
            wake.wait(lock, [this] { return wakeCount > 0; });
            --wakeCount;
        }
        std::unique_lock lock(requestLock);
        while (!requests.empty() && !stop.load()) {
            Message request;
            requests.pop(request);
            // Released during the network exchange, so that query can queue a request without
            // waiting for it.
            lock.unlock();
            const std::uint32_t type = typeOf(request);
            const int result = exchange(request);
            if (result != 0) {
                // The request's slot turned into an error answer; its body
                // means nothing.
                setType(request, type + 1);
                // The status carries the error to query, which counts a negative one as a failed
                // attempt.
                setStatus(request, result);
                std::memset(&request[kDigestOffset], 0, 16);
                std::memset(&request[kLengthOffset], 0, 4);
                request[44] = 0;
                std::memset(&request[kDigestedOffset], 0, kHeaderSize - kDigestedOffset);
                std::lock_guard answerGuard(answerLock);
                answers.push(request);
            }
            lock.lock();
        }
    }
}

// Advances one question by a step per call and never waits for the network: 0 means call again, 1
// means `result` is filled, and otherwise the last error is returned. Step 1 sends, 2 looks for
// the answer, 3 counts a failure and 4 pauses. The question is read again for each retry, so the
// caller passes the same one until the query ends.
int Context::query(const char* question, std::string& result)
{
    State& s = *state_;
    switch (s.queryStep) {
    case 0:
        s.retryCount = 0;
        s.lastError = 0;
        s.queryStep = 1;
        [[fallthrough]];
    case 1: {
        Message request{};
        buildQuestion(request, question != nullptr ? question : "");
        s.queryStep = 2;
        {
            std::lock_guard lock(s.answerLock);
            // Must come before the request is queued: it removes answers of earlier attempts, and
            // done later it could remove the new one.
            s.answers.clear();
        }
        {
            std::lock_guard lock(s.requestLock);
            s.requests.push(request);
        }
        {
            std::lock_guard lock(s.wakeLock);
            ++s.wakeCount;
        }
        s.wake.notify_one();
        [[fallthrough]];
    }
    case 2: {
        Message answer;
        bool found = false;
        {
            // Scanned, not consumed: the next request empties the queue.
            std::lock_guard lock(s.answerLock);
            for (std::uint16_t i = s.answers.read; i != s.answers.write; i = (i + 1) % MessageQueue::kSlots) {
                if (typeOf(s.answers.slots[i]) == kTypeAnswer) {
                    answer = s.answers.slots[i];
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            return 0;
        }
        if (statusOf(answer) >= 0) {
            result = answerText(answer);
            s.queryStep = 0;
            return 1;
        }
        s.lastError = statusOf(answer);
        s.queryStep = 3;
        [[fallthrough]];
    }
    case 3:
        // Gives up on failure number kAttempts. If that were 3, the count would be 0, 1 and 2 at
        // the three failures, and only 2 is above 1.
        if (s.retryCount++ > Context::kAttempts - 2) {
            s.queryStep = 0;
            return s.lastError;
        }
        s.lastError = 0;
        s.retryStart = steadyNs();
        s.queryStep = 4;
        return 0;
    case 4:
        if (steadyNs() - s.retryStart >= retryPauseNs()) {
            // The request itself goes out on the next call.
            s.queryStep = 1;
        }
        return 0;
    default:
        s.queryStep = 0;
        return 0;
    }
}

} // namespace responder
