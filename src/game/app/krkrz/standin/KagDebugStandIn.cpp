#include "game/app/krkrz/standin/KagDebugStandIn.h"

#include <array>
#include <utility>

#include "game/app/krkrz/base/KAGLog.h"

namespace mirel::app::debug {
namespace {

struct BotState {
    bool active = false;
    bool fastStage = false;
    std::set<std::string, std::less<>> settings;
    DebugStoryBot::ChoicePicker picker;
    DebugStoryBot::Reads reads;
    bool continueAtTitle = false;
    bool continueAfterStory = true;
};

BotState& botState()
{
    static BotState state;
    return state;
}

// The last days of the three heroine routes: the bot plays them out.
constexpr std::array<const char*, 6> kNoSkipScenarios{
    "ケストルルート十五日目-01.ks", "ケストルルート十六日目-01.ks", "ユンルート十四日目-01.ks",
    "ユンルート十五日目-01.ks",     "ペローラルート十五日目-01.ks", "ペローラルート十六日目-01.ks",
};

} // namespace

bool DebugStoryBot::isActive()
{
    return botState().active;
}

void DebugStoryBot::setActive(bool on)
{
    botState().active = on;
}

bool DebugStoryBot::inFastStage()
{
    return botState().fastStage;
}

void DebugStoryBot::setFastStage(bool on)
{
    botState().fastStage = on;
}

bool DebugStoryBot::setting(const char* name)
{
    return botState().settings.contains(name);
}

void DebugStoryBot::setSetting(const char* name, bool on)
{
    if (on) {
        botState().settings.insert(name);
    } else {
        botState().settings.erase(name);
    }
}

bool DebugStoryBot::selectChoice(const std::string& fcf, std::int32_t node, std::int32_t count, std::int32_t* index)
{
    const ChoicePicker& picker = botState().picker;
    return picker && picker(fcf, node, count, index);
}

void DebugStoryBot::setChoicePicker(ChoicePicker picker)
{
    botState().picker = std::move(picker);
}

bool DebugStoryBot::declinesSkip(const std::string& scenario)
{
    for (const char* name : kNoSkipScenarios) {
        if (scenario == name) {
            return true;
        }
    }
    return false;
}

DebugStoryBot::Reads& DebugStoryBot::reads()
{
    return botState().reads;
}

void DebugStoryBot::logError(const std::string& message)
{
    krkrz::kagLog(400, "DebugStoryBot", __LINE__, message.c_str());
}

void DebugStoryBot::updateRouteState(const std::string& name)
{
    botState().reads.routeSteps.push_back(name);
}

void DebugStoryBot::reset()
{
    botState() = BotState();
}

bool DebugStoryBot::continueAtTitle()
{
    return botState().continueAtTitle;
}

void DebugStoryBot::setContinueAtTitle(bool on)
{
    botState().continueAtTitle = on;
}

bool DebugStoryBot::continueAfterStory()
{
    return botState().continueAfterStory;
}

void DebugStoryBot::setContinueAfterStory(bool on)
{
    botState().continueAfterStory = on;
}

namespace {

bool pendingCapture = false;

} // namespace

bool TimelineRecorder::hasPendingCapture()
{
    return pendingCapture;
}

void TimelineRecorder::setPendingCapture(bool pending)
{
    pendingCapture = pending;
}

TimelineRecorder::Jobs& TimelineRecorder::jobs()
{
    static Jobs jobs;
    return jobs;
}

TimelineRecorder::StoryRequests& TimelineRecorder::storyRequests()
{
    static StoryRequests requests;
    return requests;
}

} // namespace mirel::app::debug
