#pragma once
// The achievements module: the one door to the store client's achievements,
// leaderboard values, player identity, language and cloud files. Requests
// wait in a queue that processAchievements works off one step per frame on
// the main thread; their outcomes are cached in a text the listener keeps.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hiscore/IHiScore.h"
#include "hiscore/IListener.h"

namespace hiscore {

struct InitParams {
    // The configuration text ("/root/data/hiscore.conf"): sections
    // "achievement" and "leaderboard" map labels to candidate store ids.
    const char* text = nullptr;
    std::int64_t length = 0;
    std::int64_t applicationValue = 0;
    IListener* listener = nullptr;
};

struct Request {
    static constexpr int kUnlockAchievement = 0;
    static constexpr int kSetLeaderboard = 1;
    static constexpr int kGetLeaderboard = 2;
    static constexpr int kGetAchievementState = 3;

    int kind = kUnlockAchievement;
    int step = 0;
    std::string name;
    int value = 0;
    int result = 0;
    // Kind 3: answer from the cache instead of the store.
    bool useCache = false;
    std::function<void(int result, int value)> completion;
};

// Resets the module to its start state (empty queues and maps, no
// implementation, log off); only while it is not initialised.
void initGlobals();

// Makes the store implementation in initialize's first step; without one
// initialize answers kErrorNoStoreClient.
using ImplFactory = std::function<std::unique_ptr<IHiScore>(IListener* listener)>;
void setImplFactory(ImplFactory factory);

// Resumable: 0 working, 1 ready, negative when the implementation failed
// (it has then been deleted).
int initialize(int logEnabled, const InitParams& params);
// Resumable: 0 working, else the implementation's shutdown result (1 without
// one). Queued requests are dropped without their completions.
int terminate();
// Runs the main-thread task queue.
void update();
// Pumps the store callbacks and advances the front request by one step.
void processAchievements(float dt);

// Queues a kind-0 request with value 1 and no completion.
void unlockAchievement(const char* name);
// Main thread only.
void postRequest(const Request& request);
// The labels of the queued unlocks, oldest first; and dropping every queued
// request (tests and tools that run no frames).
std::vector<std::string> pendingAchievements();
void clearPendingAchievements();

// The current implementation, or null.
IHiScore* getImpl();
// Puts a caller-owned implementation in place of the module's (tests and
// tools that need a store without initialize); null removes it.
void setImpl(IHiScore* impl);
// "unknown" without an implementation.
const char* getPlatformName();

void setLogEnabled(bool on);
bool logEnabled();
// With the log switch on: "> [HISCORE] " and at most 1023 formatted
// characters to stderr; no newline is added.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace hiscore
