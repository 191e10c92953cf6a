/*
 * Keeps the last-episode byte, the story bot's records and the recorder's job counts in one state
 * built on first use. The accessors return references into it, so callers write to it directly.
 */
#include "game/app/krkrz/KagSwitchStandIn.h"

#include "game/app/krkrz/KAGLog.h"

namespace mirel::app::krkrz::KagSwitchStandIn {
namespace {

struct StandInState {
    std::uint8_t lastEpisodeSeen = 0;
    StoryBotReads bot;
    RecorderJobs recorder;
};

StandInState& standIn()
{
    static StandInState state;
    return state;
}

} // namespace

std::uint8_t& lastEpisodeSeen()
{
    return standIn().lastEpisodeSeen;
}

StoryBotReads& storyBotReads()
{
    return standIn().bot;
}

void storyBotLogError(const std::string& message)
{
    // The line number logged is this one, not the caller's.
    kagLog(400, "DebugStoryBot", __LINE__, message.c_str());
}

void storyBotUpdateRouteState(const std::string& name)
{
    standIn().bot.routeSteps.push_back(name);
}

RecorderJobs& recorderJobs()
{
    return standIn().recorder;
}

void reset()
{
    // Assigns in place, so references handed out earlier stay valid and see the start values.
    standIn() = StandInState();
}

} // namespace mirel::app::krkrz::KagSwitchStandIn
