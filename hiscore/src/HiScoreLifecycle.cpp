#include "hiscore/HiScore.h"

#include <utility>

#include "hiscore/AchievementQuery.h"

namespace hiscore {
namespace {

// Main thread only, like the root frame that drives it.
struct Lifecycle {
    StepScript initializeScript;
    StepScript terminateScript;
    IListener* listener = nullptr;
    bool debugLog = false;
};

Lifecycle& lifecycle()
{
    static Lifecycle state;
    return state;
}

} // namespace

int initialize(bool debugLog, const char* /*config*/, int /*userValue*/, IListener* listener)
{
    Lifecycle& state = lifecycle();
    state.debugLog = debugLog;
    state.listener = listener;
    return state.initializeScript ? state.initializeScript() : 1;
}

int terminate()
{
    Lifecycle& state = lifecycle();
    const int result = state.terminateScript ? state.terminateScript() : 1;
    if (result != 0) {
        state.listener = nullptr;
    }
    return result;
}

void update() {}
void processAchievements(float /*seconds*/)
{
    processAchievementQueries();
}

void setDebugLog(bool on)
{
    lifecycle().debugLog = on;
}
bool debugLog()
{
    return lifecycle().debugLog;
}
IListener* listener()
{
    return lifecycle().listener;
}

void scriptInitialize(StepScript script)
{
    lifecycle().initializeScript = std::move(script);
}
void scriptTerminate(StepScript script)
{
    lifecycle().terminateScript = std::move(script);
}

} // namespace hiscore
