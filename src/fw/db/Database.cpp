// The save database: singleton, life cycle and the request senders.
#include "dravel/fw/db/Database.h"

#include <algorithm>
#include <mutex>

#include "dravel/fw/db/DatabaseSecureStorage.h"
#include "dravel/fw/platform/ThreadName.h"
#include "dravel/fw/util/Assert.h"

namespace dravel::fw::db {
namespace {

std::atomic<Database*> g_instance{nullptr};
// Ids of all databases of the process, from 1; advanced also for a request
// the full queue refuses.
std::atomic<std::int32_t> g_nextRequestId{1};

// Process-wide, so the name can be chosen before a database exists. setup() copies it once, and a
// later change does not affect the paths of a database already set up.
struct EnvironmentSetting {
    std::mutex mutex;
    std::string name = "rel";
};

EnvironmentSetting& environmentSetting()
{
    static EnvironmentSetting setting;
    return setting;
}

std::int32_t nextRequestId()
{
    return g_nextRequestId.fetch_add(1);
}

} // namespace

// --- semaphore -------------------------------------------------------------------

void Database::Semaphore::postIfOpen()
{
    std::lock_guard lock(mutex_);
    // A count of -1 marks the semaphore as closed. Raising it here would give 0 and make the next
    // wait() block again.
    if (count_ < 0) return;
    ++count_;
    signal_.notify_one();
}

void Database::Semaphore::wait()
{
    std::unique_lock lock(mutex_);
    // Wakes for a positive count or for the -1 of close(). Only a positive count is used up, so
    // after close() every wait() returns at once.
    signal_.wait(lock, [this] { return count_ != 0; });
    if (count_ > 0) --count_;
}

void Database::Semaphore::close()
{
    std::lock_guard lock(mutex_);
    count_ = -1;
    // Wakes all waiters, since closing releases each of them and not just one.
    signal_.notify_all();
}

// --- life cycle ------------------------------------------------------------------

Database* Database::create()
{
    Database* existing = g_instance.load();
    if (existing != nullptr) return existing;
    auto* database = new Database;
    g_instance.store(database);
    return database;
}

void Database::destroy()
{
    // The pointer is cleared before the destructor runs, so getInstance() already gives null
    // meanwhile. Without an instance this deletes null, which does nothing.
    delete g_instance.exchange(nullptr);
}

Database* Database::getInstance()
{
    return g_instance.load();
}

void Database::setServerEnvironment(std::string_view environment)
{
    std::lock_guard lock(environmentSetting().mutex);
    environmentSetting().name = environment;
}

Database::Database() = default;

Database::~Database()
{
    // A database destroyed without terminate still must not leave its
    // thread running over freed members.
    if (execThread_.joinable()) {
        stopRequested_.store(true);
        requestSignal_.postIfOpen();
        execThread_.join();
    }
    requestSignal_.close();
    freeThumbnailList();
}

std::int32_t Database::setup(std::string_view dataRoot, bool memoryMode)
{
    // The first call runs both cases; later calls go straight to the default and return 1 without
    // looking at their arguments, until terminate() has reset the step.
    switch (setupStep_) {
    case 0: {
        dataRoot_ = dataRoot;
        memoryMode_ = memoryMode;
        std::string environment;
        {
            std::lock_guard lock(environmentSetting().mutex);
            environment = environmentSetting().name;
        }
        // With the root "/data" and the environment "rel" the two files are "/data/udat_rel.bin"
        // and "/data/.udat_rel.timestamp".
        containerPath_ = dataRoot_ + "/udat" + "_" + environment + ".bin";
        timeStampPath_ = dataRoot_ + "/.udat" + "_" + environment + ".timestamp";
        // The storage constructor recovers, loads or creates the container right here on the
        // calling thread, before the request thread exists.
        storage_ = std::make_unique<DatabaseSecureStorage>(memoryMode_, containerPath_);
        setupStep_ = 1;
        // Nothing here waits: the thread starts in the same call.
        [[fallthrough]];
    }
    case 1:
        // Both flags are set before the thread is created. An earlier terminate() leaves the stop
        // flag set, and if the new thread had to raise the running flag itself, an early
        // terminate() could take it for finished.
        stopRequested_.store(false);
        threadRunning_.store(true);
        execThread_ = std::thread([this] { execThreadMain(); });
        setupStep_ = 2;
        [[fallthrough]];
    default:
        return 1;
    }
}

std::int32_t Database::terminate()
{
    // Does one step per call and never waits for a running request: the caller repeats it while it
    // returns 0. The steps are asking the thread to stop, polling until it has ended and joining
    // it, and clearing the data; the last call resets both step counters and returns 1, after
    // which setup() can start over.
    switch (terminateStep_) {
    case 0:
        // Set before the post, so that a thread woken by the post finds the flag already up.
        stopRequested_.store(true);
        requestSignal_.postIfOpen();
        terminateStep_ = 1;
        return 0;
    case 1:
        if (threadRunning_.load()) return 0;
        if (execThread_.joinable()) execThread_.join();
        terminateStep_ = 2;
        return 0;
    case 2: {
        // The contexts go only after the join, when the request thread can no longer be using
        // them.
        std::lock_guard lock(dataMutex_);
        contexts_[0].clear();
        contexts_[1].clear();
        freeThumbnailList();
        terminateStep_ = 3;
        return 0;
    }
    default:
        setupStep_ = 0;
        terminateStep_ = 0;
        return 1;
    }
}

// --- requests --------------------------------------------------------------------

std::int32_t Database::queueRequest(std::int32_t id, std::int32_t type, std::int32_t contextNum, std::int32_t index,
                                    std::int32_t* result, CloudDataInfo* info)
{
    std::lock_guard lock(queueMutex_);
    // One slot always stays unused, because head_ == tail_ has to mean an empty queue. If the
    // queue had 8 slots, head_ 0 with tail_ 7 would be full, with 7 requests waiting.
    const bool full = std::uint16_t((tail_ + 1) % kQueueSize) == head_;
    if (!full) {
        queue_[tail_] = DatabaseRequestEntry{type, contextNum, index, id, result, info};
        tail_ = std::uint16_t((tail_ + 1) % kQueueSize);
        count_.fetch_add(1);
    }
    // Posted for a refused request too, and terminate() posts without queueing anything, so a
    // wake-up does not promise a new entry.
    requestSignal_.postIfOpen();
    return full ? -1 : id;
}

std::int32_t Database::loadSaveDataRequest(std::int32_t index, std::int32_t contextnum, std::int32_t* result)
{
    // Index 1 goes with context numbers from 0; any other index uses the first context map and
    // needs a negative number.
    if (index == 1) {
        DRAVEL_ASSERT(contextnum >= 0);
    } else {
        DRAVEL_ASSERT(contextnum < 0);
    }
    currentContextNum_[index == 1 ? 1 : 0] = contextnum;
    return queueRequest(nextRequestId(), kRequestLoad, contextnum, index, result);
}

std::int32_t Database::saveSaveDataRequestWithThumbnail(std::int32_t index, std::int32_t contextnum,
                                                        const ThumbnailInfo* thumbnail, std::int32_t* result)
{
    if (index == 1) {
        DRAVEL_ASSERT((contextnum >= 0) && (contextnum < SAVE_CONTEXT_MAX_NUM));
    } else {
        DRAVEL_ASSERT(contextnum < 0);
    }
    // Drawn before queueing, because the snapshot is filed under this id.
    const std::int32_t id = nextRequestId();
    ContextMap& context = contexts_[index == 1 ? 1 : 0];
    {
        std::lock_guard lock(dataMutex_);
        auto& slot = context[kThumbnailKey];
        // Makes a new thumbnail object when the name is unused or is held by an object that is not
        // a thumbnail.
        if (!slot || slot->asThumbnail() == nullptr) {
            slot.reset(new DatabaseObjectThumbnail);
            slot->setName(kThumbnailKey);
        }
        // setInfo() copies the pixels, so the caller's thumbnail is needed only during this call.
        // A null one stores an empty record.
        slot->asThumbnail()->setInfo(thumbnail != nullptr ? *thumbnail : ThumbnailInfo{});
    }
    {
        std::scoped_lock lock(snapshotMutex_, dataMutex_); // snapshot before data
        ContextMap& snapshot = snapshots_[id];
        snapshot.clear();
        // Copies every object, so later changes to the live context do not reach the snapshot of
        // this request.
        for (const auto& [name, object] : context) {
            std::unique_ptr<DatabaseObject> copy(DatabaseObject::create(object->getType(), object.get()));
            copy->setName(name);
            snapshot.emplace(name, std::move(copy));
        }
        // The thumbnail belongs to this one save. The snapshot keeps its copy, and the live
        // context does not carry it into the next request.
        context.erase(kThumbnailKey);
    }
    // Queued only once the snapshot is complete, or the request thread could take up an id that
    // has no snapshot yet. The data and snapshot locks are already released, so the queue lock is
    // not nested inside them.
    const std::int32_t queued = queueRequest(id, kRequestSave, contextnum, index, result);
    if (queued < 0) {
        // No request with this id will ever run, so nothing else would remove its snapshot.
        std::lock_guard lock(snapshotMutex_);
        snapshots_.erase(id);
    }
    return queued;
}

std::int32_t Database::saveSystemSaveDataRequest(std::int32_t* result)
{
    return saveSaveDataRequestWithThumbnail(0, -1, nullptr, result);
}

std::int32_t Database::loadSaveDataThumbnailListRequest(std::int32_t* result)
{
    return queueRequest(nextRequestId(), kRequestThumbnailList, 0, 1, result);
}

std::int32_t Database::unloadSaveDataThumbnailListRequest(std::int32_t* result)
{
    return queueRequest(nextRequestId(), kRequestThumbnailUnload, 0, 1, result);
}

std::int32_t Database::flushSaveDataRequest(std::int32_t* result)
{
    return queueRequest(nextRequestId(), kRequestFlush, -1, 0, result);
}

std::int32_t Database::removeSaveDataRequest(std::int32_t contextnum, std::int32_t* result)
{
    DRAVEL_ASSERT((contextnum >= 0) && (contextnum < SAVE_CONTEXT_MAX_NUM));
    return queueRequest(nextRequestId(), kRequestRemove, contextnum, 1, result);
}

std::int32_t Database::requestCloudReload(std::int32_t* result)
{
    return queueRequest(nextRequestId(), kRequestCloudReload, -1, 0, result);
}

std::int32_t Database::requestRemoveCloudFile(std::int32_t* result)
{
    return queueRequest(nextRequestId(), kRequestCheckContainer, -1, 0, result);
}

std::int32_t Database::queueCloudRequest(std::int32_t type, std::int32_t* result, CloudDataInfo* info)
{
    return queueRequest(nextRequestId(), type, -1, 0, result, info);
}

bool Database::isBusy() const
{
    return busy_.load() || count_.load() > 0;
}

bool Database::isRequestPending(std::int32_t requestId) const
{
    std::lock_guard lock(queueMutex_);
    // Ids start at 1 and 0 stands for no current request, so asking for id 0 while nothing runs
    // gives false.
    if (requestId == currentRequestId_) return requestId != 0;
    // Steps from head_ to tail_ with the same wrap as queueRequest(); for an empty queue the two
    // are equal and the loop does not run.
    for (std::uint16_t at = head_; at != tail_; at = std::uint16_t((at + 1) % kQueueSize)) {
        if (queue_[at].id == requestId) return true;
    }
    return false;
}

// --- table packs -------------------------------------------------------------------

void Database::addPack(DatabasePackBase* pack)
{
    std::lock_guard lock(packsMutex_);
    packs_.push_back(pack);
}

void Database::removePack(DatabasePackBase* pack)
{
    std::lock_guard lock(packsMutex_);
    // Takes out every occurrence of the pointer and changes nothing for an unknown one. The pack
    // itself is not freed.
    packs_.erase(std::remove(packs_.begin(), packs_.end(), pack), packs_.end());
}

std::vector<DatabasePackBase*> Database::getPacks() const
{
    std::lock_guard lock(packsMutex_);
    // Returns a copy, so the caller can go through it without the lock; it holds plain pointers
    // and does not keep the packs alive.
    return packs_;
}

} // namespace dravel::fw::db
