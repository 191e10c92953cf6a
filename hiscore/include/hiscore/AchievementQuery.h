#pragma once
// Queries of the store client's cached achievement state (request kind 3 of
// the achievement queue), answered on the main thread when the queue is
// processed (processAchievements).
//
// Stand-in: the store session's cached state plugs in here. Until it exists
// the queries are answered from the local store's held set, which the
// tests and tools script.
#include <functional>
#include <string>

namespace hiscore {

// `result` >= 0 when the store answered; `held` whether the player holds
// the achievement.
using AchievementQueryCallback = std::function<void(int result, bool held)>;

// Queues a query of `name` (such as "achievement_0012").
void queryAchievement(const char* name, AchievementQueryCallback callback);
// Answers the queries queued so far, oldest first; a query a callback
// queues waits for the next call.
void processAchievementQueries();

// The local store's held set.
void setAchievementHeld(const std::string& name, bool held);
void clearHeldAchievements();

} // namespace hiscore
