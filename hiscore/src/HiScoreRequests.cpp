// The request queue and its step machine: one step of the front request per
// frame. Steps: 0 cache loaded?, 1-2 lazy cache load on the worker, 3 cache
// test, 4 listener notice, 5 store call, 6-7 cache write, 8 completion.
#include <utility>

#include "HiScore_local.h"
#include "dravel/fw/debug/EventTrace.h"

namespace hiscore {
namespace {

using detail::ModuleState;

// A name in both maps resolves to its achievement id. The pointer leads into the map and holds
// only until that entry is removed, as terminate does.
const std::string* findStoreId(const ModuleState& s, const std::string& name)
{
    if (auto found = s.achievementIds.find(name); found != s.achievementIds.end()) return &found->second;
    if (auto found = s.leaderboardIds.find(name); found != s.leaderboardIds.end()) return &found->second;
    return nullptr;
}

// Step 5: the store's answer, or staying while the store works.
void askStore(ModuleState& s, Request& request)
{
    const std::string* id = findStoreId(s, request.name);
    if (id == nullptr) {
        log("*ERROR* : platform achievementid not found <%s>!\n", request.name.c_str());
        // An unknown name skips steps 6 and 7, so it leaves no cache entry and a later request
        // looks it up afresh.
        request.step = 8;
        return;
    }
    IHiScore* impl = s.impl;
    if (impl == nullptr) {
        log("achievement unlock error!\n");
        request.result = kErrorNoImplementation;
        // Unlike an unknown name, this goes on to step 6 and is recorded in the cache.
        request.step = 6;
        return;
    }
    int result = 1;
    switch (request.kind) {
    case Request::kUnlockAchievement:
        result = impl->setAchievement(id->c_str());
        // On 0 the step remains 5, so the next frame makes the same call again; the implementation
        // has to remember how far it got.
        if (result == 0) return;
        if (s.listener != nullptr) s.listener->onAchievementUnlocked(request.name.c_str());
        break;
    case Request::kSetLeaderboard:
        result = impl->setLeaderboardScore(id->c_str(), request.value);
        if (result == 0) return;
        if (s.listener != nullptr) s.listener->onLeaderBoardScoreSet(request.name.c_str(), request.value);
        break;
    case Request::kGetLeaderboard:
        result = impl->getLeaderboardScore(id->c_str(), &request.value);
        if (result == 0) return;
        break;
    case Request::kGetAchievementState:
        // State queries go straight to step 8 and never write the cache. From the cache the result
        // is 1, with value 0 for an unknown name. From the store a negative state becomes the
        // result with value 0; otherwise the result is 0 and the value is what the store wrote.
        if (request.useCache) {
            const auto cached = s.cache.find(request.name);
            request.result = 1;
            request.value = cached != s.cache.end() ? cached->second.value : 0;
        } else {
            int out = 0;
            const int state = impl->getAchievementState(id->c_str(), &out);
            request.result = state < 0 ? state : 0;
            request.value = state < 0 ? 0 : out;
        }
        request.step = 8;
        return;
    default:
        break;
    }
    request.result = result;
    request.step = 6;
}

// Makes one transition per call. An unlock that is not cached, with the cache loaded and no
// waiting, passes steps 0, 3, 4, 5, 6, 7 and 8, so it takes seven frames.
void step(ModuleState& s, Request& request)
{
    switch (request.step) {
    case 0:
        request.step = s.cacheLoaded ? 3 : 1;
        break;
    case 1:
        detail::queueCacheCommand(detail::kCacheLoad);
        request.step = 2;
        break;
    case 2:
        // The worker fills the cache without holding a lock, so the main thread must not read it
        // before this turns true.
        if (detail::cacheIdle()) {
            s.cacheLoaded = true;
            request.step = 3;
        }
        break;
    case 3: {
        const auto cached = s.cache.find(request.name);
        // If the cache holds value 1 without a failure, a second request for value 1 ends here
        // with result 1 and the store is not asked. A failed entry goes on to step 4 and is tried
        // again.
        if (cached != s.cache.end() && cached->second.failed == 0 && cached->second.value == request.value) {
            request.result = 1;
            request.step = 8;
        } else {
            request.step = 4;
        }
        break;
    }
    case 4:
        // Sent from a step of its own because step 5 can repeat for many frames and the listener
        // should hear of the request once.
        if (s.impl != nullptr && s.listener != nullptr) {
            if (request.kind == Request::kUnlockAchievement) {
                s.listener->onAchievementUnlockRequested(request.name.c_str());
            } else if (request.kind == Request::kSetLeaderboard) {
                s.listener->onLeaderBoardScoreSetRequested(request.name.c_str(), request.value);
            }
        }
        request.step = 5;
        break;
    case 5:
        askStore(s, request);
        break;
    case 6:
        // The entry must be in place before the save is queued, since the worker may start writing
        // at once. Step 7 then holds the queue until it is done, so no later request changes the
        // cache under it.
        s.cache[request.name] = {request.name, request.value, request.result < 0 ? 1 : 0};
        detail::queueCacheCommand(detail::kCacheSave);
        request.step = 7;
        break;
    case 7:
        if (detail::cacheIdle()) request.step = 8;
        break;
    default: {
        // The request lives in the queue's front element, which pop_front destroys, so all that is
        // needed afterwards is taken out first.
        auto completion = std::move(request.completion);
        const int result = request.result;
        const int value = request.value;
        // The completion may queue further requests.
        s.requests.pop_front();
        if (completion) completion(result, value);
        break;
    }
    }
}

} // namespace

void processAchievements(float /*dt*/)
{
    ModuleState& s = detail::state();
    // Delivered before the step, so a notice arriving in this frame can already end a store call
    // waiting in step 5.
    if (s.impl != nullptr) s.impl->runCallbacks();
    if (!s.requests.empty()) step(s, s.requests.front());
}

void unlockAchievement(const char* name)
{
    Request request;
    request.name = name != nullptr ? name : "";
    request.value = 1;
    postRequest(request);
    if (auto* observer = dravel::fw::debug::eventObserver()) observer->onAchievementUnlocked(request.name);
}

void postRequest(const Request& request)
{
    // Appending to a deque keeps references to its elements valid, so a listener may post a
    // request while the front one is being stepped.
    detail::state().requests.push_back(request);
}

std::vector<std::string> pendingAchievements()
{
    std::vector<std::string> names;
    // The request in progress is listed too, since it leaves the queue only on completion.
    for (const Request& request : detail::state().requests) {
        if (request.kind == Request::kUnlockAchievement) names.push_back(request.name);
    }
    return names;
}

void clearPendingAchievements()
{
    // Drops the requests without calling their completions. Must not be called from a listener
    // notice, because the running step still refers to the front request.
    detail::state().requests.clear();
}

} // namespace hiscore
