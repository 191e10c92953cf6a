// The cache worker: loads and saves the cache text through the listener, so
// the main thread never waits on file input and output.
#include "HiScore_local.h"

namespace hiscore::detail {

void CountingSemaphore::release()
{
    {
        std::lock_guard lock(mutex_);
        ++count_;
    }
    wake_.notify_one();
}

void CountingSemaphore::acquire()
{
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return count_ > 0; });
    --count_;
}

void queueCacheCommand(int command)
{
    ModuleState& s = state();
    {
        std::lock_guard lock(s.cacheCommandMutex);
        s.cacheCommands.push_back(command);
    }
    s.semaphore->release();
}

bool cacheIdle()
{
    ModuleState& s = state();
    std::lock_guard lock(s.cacheCommandMutex);
    return s.cacheCommands.empty() && s.workerBusy == 0;
}

void runCacheWorker()
{
    ModuleState& s = state();
    for (;;) {
        s.semaphore->acquire();
        if (s.quitRequested.load() != 0) {
            s.workerEnded.store(1);
            return;
        }
        int command = -1;
        {
            std::lock_guard lock(s.cacheCommandMutex);
            if (s.cacheCommands.empty()) continue;
            s.workerBusy = 1;
            command = s.cacheCommands.front();
            s.cacheCommands.pop_front();
        }
        if (command == kCacheSave && s.listener != nullptr) {
            s.listener->onSave(writeCacheText(s.cache));
        } else if (command == kCacheLoad && s.listener != nullptr) {
            // Entries made in memory win over stored ones.
            readCacheText(s.listener->onLoad(), s.cache);
        }
        std::lock_guard lock(s.cacheCommandMutex);
        s.workerBusy = 0;
    }
}

} // namespace hiscore::detail
