#pragma once
// What scenario switching and read tracking need of the game statics and of
// the debug tools beyond what their stand-ins offer today.
//
// Stand-in: the game statics' last-episode-seen byte (game frames), the
// debug story bot's read tracking and the timeline recorder's job counts
// (debug tools) plug in here. Everything is idle by default: the byte is 0,
// the bot lists nothing and the recorder does not record.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mirel::app::krkrz::KagSwitchStandIn {

// Set once the reader has passed the last episode.
std::uint8_t& lastEpisodeSeen();

// The debug story bot's record of its run; it acts only while
// `debug::DebugStoryBot::isActive`.
struct StoryBotReads {
    // The scenarios the bot is to read, each with its read mark.
    std::map<std::string, bool> toRead;
    std::string current;
    std::vector<std::string> passed;
    // The names its route state was advanced for, in order.
    std::vector<std::string> routeSteps;
};
StoryBotReads& storyBotReads();
// One error-level line of the bot.
void storyBotLogError(const std::string& message);
void storyBotUpdateRouteState(const std::string& name);

struct RecorderJobs {
    bool recording = false;
    std::int32_t jobs = 0;
    std::int32_t finishedJobs = 0;
};
RecorderJobs& recorderJobs();

// Back to the idle start values.
void reset();

} // namespace mirel::app::krkrz::KagSwitchStandIn
