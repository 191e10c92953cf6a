// The queue of achievement unlocks. Stand-in: the store session takes the
// queue over in processAchievements once it exists.
#include <utility>

#include "hiscore/AchievementQuery.h"
#include "hiscore/HiScore.h"

#include "dravel/fw/debug/EventTrace.h"

namespace hiscore {
namespace {

// Main thread only, like the frame update that processes it.
std::vector<std::string>& unlockQueue()
{
    static std::vector<std::string> queue;
    return queue;
}

} // namespace

void unlockAchievement(const char* name)
{
    unlockQueue().emplace_back(name != nullptr ? name : "");
    // The player holds it from now on: later queries (the title's roll-up)
    // answer from the same local store.
    setAchievementHeld(unlockQueue().back(), true);
    if (auto* observer = dravel::fw::debug::eventObserver()) observer->onAchievementUnlocked(unlockQueue().back());
}

std::vector<std::string> pendingAchievements()
{
    return unlockQueue();
}

void clearPendingAchievements()
{
    unlockQueue().clear();
}

} // namespace hiscore
