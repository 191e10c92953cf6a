// The worker thread, its three decode threads and the start and stop steps
// the game's main frame drives.
#include <cstring>

#include "dravel/fw/platform/ThreadName.h"
#include "game/app/loader/Loader.h"
#include "game/app/util/DebugAssert.h"

namespace mirel::app::loader {

// Handed from the worker to its decode thread through `signal` and back
// through `done`; the command and result belong to whichever side holds it.
struct Loader::DecodeSlot {
    std::atomic<bool> done{false};
    std::atomic<bool> quit{false};
    bool busy = false;        // worker side only
    std::size_t runIndex = 0; // worker side only
    LoadCommand command;
    std::shared_ptr<FileImage> result;
    Semaphore signal;
    std::thread thread;
};

bool Loader::startWorker()
{
    switch (startStep_) {
    case 0:
        quit_.store(false, std::memory_order_release);
        worker_ = std::thread(&Loader::workerMain, this);
        startStep_ = 1;
        return false;
    default:
        if (!isReady()) {
            return false;
        }
        startStep_ = 0;
        return true;
    }
}

bool Loader::stopWorker()
{
    switch (stopStep_) {
    case 0:
        quit_.store(true, std::memory_order_release);
        workSignal_.post();
        stopStep_ = 1;
        return false;
    default:
        if (isReady()) {
            return false;
        }
        // The worker clears ready_ as its last act, so this join is short;
        // it also covers a worker stopped before it ever became ready.
        if (worker_.joinable()) {
            worker_.join();
        }
        stopStep_ = 0;
        startStep_ = 0;
        return true;
    }
}

void Loader::workerMain()
{
    dravel::fw::platform::setThreadName("loader");
    buildFileDatabase();
    ready_.store(true, std::memory_order_release);

    DecodeSlot slots[kDecodeThreadCount];
    for (DecodeSlot& slot : slots) {
        slot.thread = std::thread(&Loader::decodeMain, this, std::ref(slot));
    }
    batch_.reserve(CommandQueue::kSlotCount);

    for (;;) {
        workSignal_.wait();
        if (quit_.load(std::memory_order_acquire)) {
            for (DecodeSlot& slot : slots) {
                slot.quit.store(true, std::memory_order_release);
                slot.signal.post();
            }
            for (DecodeSlot& slot : slots) {
                slot.thread.join();
            }
            ready_.store(false, std::memory_order_release);
            return;
        }
        busyCount_.fetch_add(1, std::memory_order_acq_rel);

        batch_.clear();
        {
            std::lock_guard<std::mutex> lock(queueLock_);
            queue_.copyAll(batch_);
        }
        std::size_t index = 0;
        while (index < batch_.size()) {
            if (batch_[index].command.type != kCommandLoad) {
                std::lock_guard<std::mutex> lock(fileLock_);
                executeCommand(batch_[index].command);
                ++index;
                continue;
            }
            std::size_t end = index + 1;
            while (end < batch_.size() && batch_[end].command.type == kCommandLoad) {
                ++end;
            }
            executeRun(batch_, index, end, slots);
            index = end;
        }
        if (!batch_.empty()) {
            // By sequence number, not by count: commands cancelled meanwhile
            // must not make the worker drop ones it has not processed.
            std::lock_guard<std::mutex> lock(queueLock_);
            queue_.removeThrough(batch_.back().sequence);
        }
        busyCount_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void Loader::decodeMain(DecodeSlot& slot)
{
    for (;;) {
        if (slot.quit.load(std::memory_order_acquire)) {
            return;
        }
        slot.signal.wait();
        if (slot.quit.load(std::memory_order_acquire)) {
            return;
        }
        if (slot.command.id < 0) {
            continue;
        }
        slot.result = executeLoad(slot.command);
        slot.done.store(true, std::memory_order_release);
        slotDoneSignal_.post();
    }
}

void Loader::executeRun(const std::vector<QueuedCommand>& batch, std::size_t first, std::size_t end,
                        DecodeSlot (&slots)[kDecodeThreadCount])
{
    struct Result {
        bool handedOut = false;
        bool finished = false;
        std::shared_ptr<FileImage> image;
    };
    const std::size_t count = end - first;
    std::vector<Result> results(count);
    std::size_t remaining = count;

    while (remaining > 0) {
        for (std::size_t k = 0; k < count; ++k) {
            if (results[k].handedOut) {
                continue;
            }
            for (DecodeSlot& slot : slots) {
                if (!slot.busy) {
                    slot.busy = true;
                    slot.done.store(false, std::memory_order_relaxed);
                    slot.command = batch[first + k].command;
                    slot.runIndex = k;
                    results[k].handedOut = true;
                    slot.signal.post();
                    break;
                }
            }
        }
        bool collected = false;
        for (DecodeSlot& slot : slots) {
            if (slot.busy && slot.done.load(std::memory_order_acquire)) {
                slot.done.store(false, std::memory_order_relaxed);
                slot.busy = false;
                Result& result = results[slot.runIndex];
                result.image = std::move(slot.result);
                result.finished = true;
                --remaining;
                collected = true;
            }
        }
        if (remaining > 0 && !collected) {
            slotDoneSignal_.wait();
        }
    }

    // The whole run becomes visible at once, in request order. A failed load
    // is published too, without data, so that its requester sees it finished
    // instead of waiting for it forever.
    std::lock_guard<std::mutex> lock(queueLock_);
    for (std::size_t k = 0; k < count; ++k) {
        publish(batch[first + k].command, std::move(results[k].image));
    }
}

// queueLock_ held.
void Loader::publish(const LoadCommand& command, std::shared_ptr<FileImage> image)
{
    // Nothing to share or keep of a failed load: it goes to the caller's list.
    std::list<LoadedEntry>& list = !image                                 ? loaded_
                                   : (command.flags & kLoadResident) != 0 ? resident_
                                   : (command.flags & kLoadKeep) != 0     ? kept_
                                                                          : loaded_;
    LoadedEntry& entry = list.emplace_back();
    entry.handle = command.id;
    std::memcpy(entry.hint, command.hint, sizeof(entry.hint));
    entry.image = std::move(image);
}

// fileLock_ held.
void Loader::executeCommand(const LoadCommand& command)
{
    if (command.type == kCommandCheckDownload) {
        checkDownload(command);
        return;
    }
    std::lock_guard<std::mutex> lock(queueLock_);
    switch (command.type) {
    case kCommandReleaseByName:
        for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
            if (it->image && std::strcmp(it->image->name, command.resname) == 0) {
                loaded_.erase(it);
                break;
            }
        }
        break;
    case kCommandReleaseByHandle:
        for (auto it = loaded_.begin(); it != loaded_.end(); ++it) {
            if (it->handle == command.id) {
                loaded_.erase(it);
                break;
            }
        }
        break;
    case kCommandUnloadAll:
        resident_.clear();
        loaded_.clear();
        kept_.clear();
        break;
    default:
        // Loads never get here.
        MIREL_ASSERT(false);
        break;
    }
}

} // namespace mirel::app::loader
