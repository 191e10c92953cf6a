// The thumbnail list: every game slot's "_thumbnail_" record, read by up to
// four "dravel.db.thumb" threads (one in memory-file mode, where every read
// passes through the one image).
#include <chrono>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/DatabaseSecureStorage.h"
#include "dravel/fw/platform/ThreadName.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::db {
namespace {

// A slot with an entry goes from kIdle to kRunning when its thread starts, to kDone when the
// reader has finished and to kCollected after the join. A slot without an entry goes straight from
// kIdle to kCollected.
enum class SlotState { kIdle, kRunning, kDone, kCollected };

// Limits only the silence before a log line; the wait then goes on and no reader is given up.
constexpr auto kProgressTimeout = std::chrono::seconds(10);

} // namespace

// The reader fills `result` without the mutex. That works because the list reads it only after
// joining the thread.
struct Database::ThumbnailSlot {
    std::int32_t slot = 0;
    SlotState state = SlotState::kIdle; // guarded by the list's mutex
    std::thread thread;
    std::unique_ptr<DatabaseObjectThumbnail> result;
};

// Runs on a reader thread. A stream that decodes but holds no thumbnail leaves `result` null, and
// executeThumbnailList then omits the slot.
void Database::readThumbnail(ThumbnailSlot& slot)
{
    std::vector<std::uint8_t> stream;
    if (decodeNamedEntry(entryNameOf(slot.slot), stream) <= 0) {
        // A slot without readable data is listed as empty (time 0).
        slot.result = std::make_unique<DatabaseObjectThumbnail>();
        return;
    }
    walkStream(stream, [&slot](std::unique_ptr<DatabaseObject> object) {
        if (object->asThumbnail() == nullptr) return;
        // Ownership moves from the base pointer to the derived one; the check above ensures that
        // the released object is not lost to a null.
        slot.result.reset(object.release()->asThumbnail());
        slot.result->dropPixels();
    });
}

std::int32_t Database::executeThumbnailList()
{
    // Loaded once before any reader starts, because the readers only look entries up.
    storage_->loadDirectory();
    const std::int32_t maxReaders = storage_->isMemoryMode() ? 1 : kMaxThumbnailReaders;
    // Sized once and never grown, since the threads keep references to its elements.
    std::vector<ThumbnailSlot> slots(SAVE_CONTEXT_MAX_NUM);
    std::int32_t collected = 0;
    for (std::int32_t i = 0; i < SAVE_CONTEXT_MAX_NUM; ++i) {
        ThumbnailSlot& slot = slots[std::size_t(i)];
        slot.slot = i;
        // A slot the directory does not name is listed as empty without a
        // reader thread of its own: most of the slots are empty.
        if (storage_->findEntry(entryNameOf(i)) == nullptr) {
            slot.result = std::make_unique<DatabaseObjectThumbnail>();
            slot.state = SlotState::kCollected;
            ++collected;
        }
    }

    std::mutex mutex;
    std::condition_variable finished;
    std::int32_t running = 0;
    std::size_t nextIdle = 0;
    std::unique_lock lock(mutex);
    while (collected < SAVE_CONTEXT_MAX_NUM) {
        for (ThumbnailSlot& slot : slots) {
            if (slot.state != SlotState::kDone) continue;
            // Released for the join, so that other readers can post kDone meanwhile.
            lock.unlock();
            slot.thread.join();
            lock.lock();
            slot.state = SlotState::kCollected;
            --running;
            ++collected;
        }
        // nextIdle only moves forward, so a slot is considered for starting once. Slots collected
        // beforehand are passed over without using up a reader: with entries for slots 0 and 5
        // only and four readers allowed, both start in the first pass.
        while (running < maxReaders && nextIdle < slots.size()) {
            ThumbnailSlot& slot = slots[nextIdle++];
            if (slot.state != SlotState::kIdle) continue;
            slot.state = SlotState::kRunning;
            ++running;
            slot.thread = std::thread([this, &slot, &mutex, &finished] {
                platform::setThreadName("dravel.db.thumb");
                readThumbnail(slot);
                // kDone is set after the result is in place and under the mutex, so the waiting
                // thread cannot miss it between its check and its sleep.
                std::lock_guard done(mutex);
                slot.state = SlotState::kDone;
                finished.notify_one();
            });
        }
        // With everything collected no reader is left to signal, and the wait below would run into
        // its timeout.
        if (collected == SAVE_CONTEXT_MAX_NUM) break;
        const bool anyDone = finished.wait_for(lock, kProgressTimeout, [&slots] {
            for (const ThumbnailSlot& slot : slots) {
                if (slot.state == SlotState::kDone) return true;
            }
            return false;
        });
        if (!anyDone) debugPrint("thumbnail readers: no slot finished within 10 s, still waiting\n");
    }
    lock.unlock();

    std::vector<ThumbnailInfo> infos;
    std::vector<std::int32_t> slotNumbers;
    for (ThumbnailSlot& slot : slots) {
        // Both lists grow together, so position i in one belongs to position i in the other even
        // when slots are left out.
        if (!slot.result) continue;
        infos.push_back(slot.result->takeInfo());
        slotNumbers.push_back(slot.slot);
    }
    // The new list is complete before the lock is taken, so the main thread sees either the old
    // list or the new one.
    std::lock_guard data(dataMutex_);
    freeThumbnailList();
    thumbnails_ = std::move(infos);
    thumbnailSlots_ = std::move(slotNumbers);
    thumbnailCount_ = std::int32_t(thumbnails_.size());
    return kResultDone;
}

// The caller must hold dataMutex_. Pixels are released through the infos, so they go before the
// vector is cleared; pointers handed out by getSaveDataThumbnailPairList are invalid afterwards.
void Database::freeThumbnailList()
{
    for (ThumbnailInfo& info : thumbnails_) releaseThumbnailPixels(info);
    thumbnails_.clear();
    thumbnailSlots_.clear();
    thumbnailCount_ = 0;
}

} // namespace dravel::fw::db
