#pragma once
// The achievements library's life cycle as the root frame drives it:
// resumable start-up and shutdown, and the per-frame steps.
//
// Stand-in: the real store session (store user, achievements, statistics,
// cloud files) plugs in here. Until it exists start-up and shutdown answer
// done at once and the per-frame steps do nothing. Tests may script the
// start-up and shutdown answers to drive the root frame's waits.
#include <functional>
#include <string>
#include <vector>

namespace hiscore {

class IListener;

// Resumable: 0 while starting, non-zero when finished (-14201 when the store
// could not start). `config` may be null.
int initialize(bool debugLog, const char* config, int userValue, IListener* listener);
// Resumable: 0 while stopping, non-zero when done.
int terminate();
void update();
void processAchievements(float seconds);

// Queues the unlock of an achievement (such as "achievement_0006");
// processAchievements carries the queue out once the store session exists.
void unlockAchievement(const char* name);
// The names queued and not yet carried out, oldest first.
std::vector<std::string> pendingAchievements();
void clearPendingAchievements();

// The library's debug-log switch.
void setDebugLog(bool on);
bool debugLog();
// The listener handed to the last initialize; null after terminate.
IListener* listener();

using StepScript = std::function<int()>;
// Replaces the stand-in's answers; an empty script restores them.
void scriptInitialize(StepScript script);
void scriptTerminate(StepScript script);

} // namespace hiscore
