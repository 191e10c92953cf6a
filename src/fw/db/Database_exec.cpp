// The save database's exec thread: takes the queued requests in order and
// carries them out against the container.
#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/DatabaseSecureStorage.h"
#include "dravel/fw/platform/ThreadName.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::db {

// Sleeps on the signal, then drains the whole queue before sleeping again, so one wake-up can
// serve several requests.
void Database::execThreadMain()
{
    platform::setThreadName("dravel.db.exec");
    threadRunning_.store(true);
    for (;;) {
        // A stop request is looked at only after the queue is drained, so
        // everything queued before terminate is carried out.
        if (!stopRequested_.load()) requestSignal_.wait();
        // Stays set across the whole drain, including the gaps between two requests.
        busy_.store(true);
        std::unique_lock lock(queueMutex_);
        while (count_.load() > 0) {
            // The entry is copied, because once the count drops and the lock is released its place
            // in the ring may be filled by a new request.
            const DatabaseRequestEntry request = queue_[head_];
            // Wraps at the end of the ring: with a size of 8, index 7 would be followed by 0.
            head_ = std::uint16_t((head_ + 1) % kQueueSize);
            count_.fetch_sub(1);
            // Set under the same lock that took the request out of the queue, so whoever holds the
            // mutex finds it either queued or current, with no gap between the two.
            currentRequestId_ = request.id;
            // Storage work runs without the lock, so that further requests can be queued
            // meanwhile.
            lock.unlock();
            carryOut(request);
            lock.lock();
            currentRequestId_ = 0;
        }
        lock.unlock();
        busy_.store(false);
        if (stopRequested_.load()) break;
    }
    threadRunning_.store(false);
}

// Runs one request to its end on the exec thread. The outcome is written before execThreadMain
// clears currentRequestId_, so a caller that sees the request finished under the queue mutex finds
// its result in place. The result pointer must stay valid until then.
void Database::carryOut(const DatabaseRequestEntry& request)
{
    std::int32_t result = kResultDone;
    switch (request.type) {
    case kRequestLoad:
        result = executeLoad(request);
        break;
    case kRequestSave:
        result = executeSave(request);
        break;
    case kRequestThumbnailList:
        result = executeThumbnailList();
        break;
    case kRequestThumbnailUnload: {
        // freeThumbnailList does not lock by itself, and the main thread reads the same list.
        std::lock_guard lock(dataMutex_);
        freeThumbnailList();
        break;
    }
    case kRequestCloudUpload:
    case kRequestCloudResetUpload:
        result = executeCloudUpload(request.type == kRequestCloudResetUpload);
        break;
    case kRequestCloudDownload:
    case kRequestCloudDownloadForced:
        result = executeCloudDownload(request.type == kRequestCloudDownloadForced);
        break;
    case kRequestCloudInfo:
        result = executeCloudInfo(request.info);
        break;
    case kRequestCloudReload:
        // The load runs only if the new container could be created; otherwise the creation's error
        // is the result.
        storage_->removeContainer();
        result = storage_->createIfMissing();
        if (result >= 0) result = executeLoad(request);
        break;
    case kRequestCheckContainer:
        result = executeCheckContainer();
        break;
    case kRequestRemove:
        result = executeRemove(request);
        break;
    case kRequestFlush: {
        // A commit may return a positive value, which is folded into the plain success code.
        const std::int32_t committed = storage_->commit();
        result = committed < 0 ? committed : kResultDone;
        break;
    }
    default:
        result = kResultNothing;
        break;
    }
    if (result < 0) {
        debugPrint("db request %d (type %d, context %d) failed: %d\n", request.id, request.type, request.contextNum,
                   result);
    }
    if (request.result != nullptr) *request.result = result;
}

// Relies on the caller having loaded the directory, and is also called from the thumbnail readers.
// A missing entry gives kResultNoData and a read error passes through; otherwise decodeEntry's
// code is returned. The callers take zero or less as no usable stream.
std::int32_t Database::decodeNamedEntry(const std::string& entryName, std::vector<std::uint8_t>& stream)
{
    stream.clear();
    DatabaseSecureStorage::Entry* entry = storage_->findEntry(entryName);
    if (entry == nullptr) return kResultNoData;
    std::vector<std::uint8_t> payload;
    const std::int32_t read = storage_->readEntry(*entry, payload);
    if (read < 0) return read;
    return decodeEntry(payload.data(), payload.size(), entryName, stream);
}

std::int32_t Database::executeLoad(const DatabaseRequestEntry& request)
{
    const std::int32_t directory = storage_->loadDirectory();
    std::vector<std::uint8_t> stream;
    // Reading and decoding finish before dataMutex_ is taken, so the value accessors on the main
    // thread do not wait for storage.
    const std::int32_t decoded = directory < 0 ? directory : decodeNamedEntry(entryNameOf(request.contextNum), stream);
    // A context that could not be loaded is emptied, so that no other slot's
    // values pass for this one's.
    std::lock_guard lock(dataMutex_);
    // Index 1 selects the second map and any other value the first, as in the value accessors.
    ContextMap& context = contexts_[request.index == 1 ? 1 : 0];
    context.clear();
    if (decoded <= 0) return decoded < 0 ? decoded : kResultNoData;
    fillContext(stream, context);
    return kResultDone;
}

// Saves the snapshot filed under the request's id, not the live values, so changes made after
// queueing stay out of this save. The snapshot is erased once written to the stream, so it serves
// a single request.
std::int32_t Database::executeSave(const DatabaseRequestEntry& request)
{
    std::vector<std::uint8_t> stream;
    {
        std::lock_guard lock(snapshotMutex_);
        auto found = snapshots_.find(request.id);
        if (found == snapshots_.end()) return kResultNothing;
        stream = writeObjectStream(found->second);
        snapshots_.erase(found);
    }
    if (stream.empty()) return kResultNothing;
    const std::string entryName = entryNameOf(request.contextNum);
    std::vector<std::uint8_t> payload;
    // Compression comes before the container is touched, so a failure here leaves the container as
    // it was.
    const std::int32_t compressed = compressPayload(stream, entryName, payload);
    if (compressed < 0) return compressed;

    storage_->clearVerified();
    const std::int32_t directory = storage_->loadDirectory();
    if (directory < 0) return directory;
    DatabaseSecureStorage::Entry* entry = storage_->findEntry(entryName);
    // A context saved before reuses its entry; only the first save of a context needs a new one.
    if (entry == nullptr) entry = storage_->createEntry(entryName);
    if (entry == nullptr) return DatabaseSecureStorage::kErrorNoFile;
    const std::int32_t written = storage_->writeEntry(entry, payload.data(), std::int64_t(payload.size()));
    return written < 0 ? written : kResultDone;
}

std::int32_t Database::executeRemove(const DatabaseRequestEntry& request)
{
    storage_->clearVerified();
    const std::int32_t directory = storage_->loadDirectory();
    if (directory < 0) return directory;
    DatabaseSecureStorage::Entry* entry = storage_->findEntry(entryNameOf(request.contextNum));
    // Removing a context that has no entry writes nothing and is reported as kResultNothing.
    if (entry == nullptr) return kResultNothing;
    const std::int32_t removed = storage_->removeEntry(entry);
    return removed < 0 ? removed : kResultDone;
}

std::int32_t Database::executeCheckContainer()
{
    // The time stamp of the last cloud transfer is kept: deleting it at
    // every start would let the next download overwrite newer local saves.
    const std::int32_t checked = storage_->checkOrRepair();
    if (checked < 0) return checked;
    // A container that had to be made anew is reported apart from an intact one, so the requester
    // can tell them from each other.
    return checked == DatabaseSecureStorage::kRecreated ? kResultNothing : kResultDone;
}

} // namespace dravel::fw::db
