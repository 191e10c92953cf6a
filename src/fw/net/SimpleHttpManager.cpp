// The simple HTTP manager's queue: posting attempts onto its pool, their jobs,
// and the hand-back of results on the owner's thread.
#include "dravel/fw/net/SimpleHttpManager.h"

#include <algorithm>

#include "SimpleHttpManager_local.h"
#include "dravel/fw/net/TransUtil.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::net {
namespace {

// Steady time cannot jump with the wall clock, so two readings can be subtracted, but a single one
// tells no date.
std::int64_t steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

SimpleHttpManager::SimpleHttpManager() : SimpleHttpManager(Encryption{}, Encryption{}) {}

SimpleHttpManager::SimpleHttpManager(Encryption request, Encryption response)
    : jobs_(thread::JobManager::createAndStart(kPoolName, kWorkerThreads)),
      request_(std::move(request)),
      response_(std::move(response))
{
}

// The jobs hold a plain pointer to this manager, so the pool must be drained and destroyed before
// the members go. Results still queued in finished_ are dropped without their callbacks being
// called.
SimpleHttpManager::~SimpleHttpManager()
{
    if (jobs_ == nullptr) {
        return;
    }
    // A transfer that outlives the wait is stopped, so that joining the
    // workers ends as well.
    if (!waitTransfers()) {
        for (const std::shared_ptr<HttpImpl>& transfer : registeredTransfers()) {
            // The flag is set directly, since cancelIfRunning would pass over a transfer that has
            // not started yet.
            transfer->cancelRequested_.store(true, std::memory_order_relaxed);
        }
    }
    jobs_->waitAll();
    thread::JobManager::destroyInstance(jobs_);
}

// Returns the job's id, or 0 when the pool gave none; then nothing is registered and no callback
// will follow. Retries from update() come through here as well, each with a new HttpImpl around
// the same request.
std::int64_t SimpleHttpManager::post(std::shared_ptr<SimpleHttpRequest> request)
{
    // A mode set on the manager replaces the request's mode, key and salt together; mode 0 leaves
    // what the caller put there.
    if (request_.mode != 0) {
        request->encryptMode = request_.mode;
        request->key = request_.key;
        request->salt = request_.salt;
    }
    auto transfer = std::make_shared<HttpImpl>(std::move(request));
    // The entry is in place before the job can look for it: the job takes
    // this lock to remove it.
    std::lock_guard lock(runningLock_);
    const auto id = static_cast<std::int64_t>(
        jobs_->addJob([this, transfer](const thread::JobManager::JobStartInfo&) { runRequest(transfer); }));
    if (id == 0) {
        return 0;
    }
    // runRequest reads the id under the same lock, so even a worker that finishes at once erases
    // the right entry.
    transfer->setJobId(id);
    running_.emplace(id, transfer);
    return id;
}

// Runs on a pool worker and turns one attempt into one queued result. active_ goes up first and
// down last, so it stays above zero while the result is in neither running_ nor finished_.
void SimpleHttpManager::runRequest(const std::shared_ptr<HttpImpl>& transfer)
{
    active_.fetch_add(1);
    std::shared_ptr<SimpleHttpResult> result = interceptRequest(transfer->request());
    if (result) {
        // No transfer will run: its waiters must not wait for one.
        transfer->done_.store(true, std::memory_order_relaxed);
    } else {
        result = performRequest(*transfer, response_.mode, response_.key, response_.salt);
    }
    // An interceptor may leave the request unset, and update() dereferences it.
    result->request = transfer->request();
    {
        std::lock_guard lock(runningLock_);
        running_.erase(transfer->jobId());
    }
    {
        std::lock_guard lock(finishedLock_);
        finished_.push_back(std::move(result));
    }
    active_.fetch_sub(1);
}

// The interceptors are asked in the order they were added, and the first result that is not null
// wins. The lock is held while answer runs, so answers on different workers follow one another and
// changes to the list wait.
std::shared_ptr<SimpleHttpResult> SimpleHttpManager::interceptRequest(const std::shared_ptr<SimpleHttpRequest>& request)
{
    std::lock_guard lock(interceptorLock_);
    for (const std::shared_ptr<Interceptor>& interceptor : interceptors_) {
        if (std::shared_ptr<SimpleHttpResult> result = interceptor->answer(request)) {
            return result;
        }
    }
    return nullptr;
}

// Blocks the worker for the whole transfer, then copies the outcome out of the transfer object,
// which is not used for another attempt. The body is moved instead of copied, as the last step,
// after the result code has been taken.
std::shared_ptr<SimpleHttpResult> SimpleHttpManager::performRequest(HttpImpl& transfer, std::int32_t responseMode,
                                                                    const Bytes& responseKey, const Bytes& responseSalt)
{
    const std::int64_t startNs = steadyNs();
    transfer.buildRequest();
    const std::int64_t endNs = steadyNs();

    auto result = std::make_shared<SimpleHttpResult>();
    result->request = transfer.request();
    result->transferResult = transfer.transferResult_;
    result->reachedServer = transfer.reachedServer_;
    result->errorText = transfer.errorText_;
    result->httpStatus = transfer.status_;
    result->errorBuffer = transfer.errorBuff_ ? transfer.errorBuff_->text() : "";
    result->messageText = transfer.messageStream_ ? transfer.messageStream_->text() : "";
    result->fileTime = transfer.fileTime_;
    result->acceptRanges = transfer.acceptRanges_;
    result->acceptsByteRanges = transfer.acceptRangesBytes_;
    result->contentLength = transfer.contentLength_;
    // A negative length stands for an unknown one; cast directly, -1 would turn into
    // 18446744073709551615.
    result->downloadLength = static_cast<std::uint64_t>(std::max<std::int64_t>(transfer.contentLengthDownload_, 0));
    result->totalMs = static_cast<std::uint64_t>(std::max<std::int64_t>(transfer.totalTimeMs_, 0));
    result->startNs = startNs;
    result->endNs = endNs;
    if (responseMode != 0) {
        result->responseMode = responseMode;
        result->responseKey = responseKey;
        result->responseSalt = responseSalt;
    }
    // Stored by name, so of two entries with the same name the later value stays.
    for (const auto& [name, value] : transfer.responseHeaders_) {
        result->headers[name] = value;
    }
    result->resultCode = transfer.getResultCode();
    result->body = std::move(transfer.body_);
    return result;
}

// Takes the whole queue in one swap and calls the callbacks without the lock, so workers can go on
// queueing and a callback may post. What finishes meanwhile waits for the next call.
void SimpleHttpManager::update()
{
    std::deque<std::shared_ptr<SimpleHttpResult>> delivered;
    {
        std::lock_guard lock(finishedLock_);
        delivered.swap(finished_);
    }
    for (const std::shared_ptr<SimpleHttpResult>& result : delivered) {
        // Own reference, so the request lives on for the retry even if the callback changes the
        // result.
        const std::shared_ptr<SimpleHttpRequest> request = result->request;
        if (!request->completionCallback) {
            continue;
        }
        request->completionCallback(result);
        // The callback can ask for another attempt by setting retry; a request without a callback
        // was skipped above and is not repeated.
        if (result->retry) {
            post(request);
        }
    }
    jobs_->update();
}

// A result that waits for update() still counts as work, so a loop that waits for idle has to keep
// calling update().
bool SimpleHttpManager::isIdle() const
{
    if (active_.load() != 0) {
        return false;
    }
    {
        std::lock_guard lock(runningLock_);
        if (!running_.empty()) {
            return false;
        }
    }
    std::lock_guard lock(finishedLock_);
    return finished_.empty();
}

// A snapshot, so that callers can wait or cancel without runningLock_. Waiting under that lock
// would block the very workers that need it to remove their entries.
std::vector<std::shared_ptr<SimpleHttpManager::HttpImpl>> SimpleHttpManager::registeredTransfers() const
{
    std::vector<std::shared_ptr<HttpImpl>> transfers;
    std::lock_guard lock(runningLock_);
    transfers.reserve(running_.size());
    for (const auto& entry : running_) {
        transfers.push_back(entry.second);
    }
    return transfers;
}

// Reaches only transfers under way; jobs still queued in the pool run later as usual.
void SimpleHttpManager::abortAll()
{
    for (const std::shared_ptr<HttpImpl>& transfer : registeredTransfers()) {
        transfer->cancelIfRunning();
    }
}

bool SimpleHttpManager::waitAll()
{
    return waitTransfers();
}

// One deadline for all: each transfer gets what the earlier ones left.
bool SimpleHttpManager::waitTransfers()
{
    const auto deadline = std::chrono::steady_clock::now() + kWaitTimeout;
    for (const std::shared_ptr<HttpImpl>& transfer : registeredTransfers()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Once the deadline has passed, left is negative and becomes 0, so the remaining transfers
        // are only asked whether they are done. The first that is not ends the loop.
        if (!transfer->waitUntilDone(std::max(left, std::chrono::milliseconds(0)))) {
            debugPrint("[ERROR] SimpleHttpManager: a transfer did not end within %lld ms\n",
                       static_cast<long long>(kWaitTimeout.count()));
            return false;
        }
    }
    return true;
}

void SimpleHttpManager::addInterceptor(std::shared_ptr<Interceptor> interceptor)
{
    std::lock_guard lock(interceptorLock_);
    interceptors_.push_back(std::move(interceptor));
}

// Removes each entry equal to this pointer. As interceptRequest holds the lock while asking, no
// worker is still inside this interceptor when the call returns.
void SimpleHttpManager::removeInterceptor(const std::shared_ptr<Interceptor>& interceptor)
{
    std::lock_guard lock(interceptorLock_);
    interceptors_.remove(interceptor);
}

} // namespace dravel::fw::net
