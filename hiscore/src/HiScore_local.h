#pragma once
// The achievements module's private state, shared by its lifecycle, its
// request steps and its cache worker.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "HiScoreConfigText.h"
#include "hiscore/HiScore.h"

namespace hiscore::detail {

class CountingSemaphore {
public:
    void release();
    void acquire();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    int count_ = 0;
};

inline constexpr int kCacheLoad = 0;
inline constexpr int kCacheSave = 1;

struct ModuleState {
    int initStep = 0;
    int termStep = 0;
    int pendingResult = 0;
    std::atomic<int> quitRequested{0};
    std::atomic<int> workerEnded{0};
    bool cacheLoaded = false;
    std::atomic<bool> logEnabled{false};

    IListener* listener = nullptr;
    // The module's own implementation, and the one in use (the module's or
    // one a caller put in place).
    std::unique_ptr<IHiScore> ownedImpl;
    IHiScore* impl = nullptr;
    ImplFactory factory;

    std::mutex taskMutex;
    std::deque<std::function<void()>> tasks;

    std::unique_ptr<std::thread> worker;
    std::unique_ptr<CountingSemaphore> semaphore;

    std::deque<Request> requests;

    // The worker's commands and its busy flag, under one mutex: the main
    // thread waits for both at once.
    std::mutex cacheCommandMutex;
    std::deque<int> cacheCommands;
    int workerBusy = 0;

    // The worker touches it only while a command is queued or it is busy.
    Cache cache;
    StoreIds achievementIds;
    StoreIds leaderboardIds;
};

ModuleState& state();

// The worker's loop (started by initialize's first step).
void runCacheWorker();
// Appends a command and wakes the worker.
void queueCacheCommand(int command);
// No command queued and the worker not busy.
bool cacheIdle();

} // namespace hiscore::detail
