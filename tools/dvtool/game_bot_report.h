#pragma once
// What one unattended play of the story bot left behind, and the report
// `dvtool game bot` prints of it: the settings, the result, the route
// states, each run's start and the files it passed, every choice point with
// its option count and every decision, and the error lines that are not the
// bot's own.
#include <cstdint>
#include <string>
#include <vector>

#include "orlet/OlLogger.h"

namespace dvtool::bot {

struct BotSettings {
    std::int32_t goalMode = 1;
    std::int32_t maxRuns = 0;
    std::int32_t maxFrames = 0;
    bool readAll = false;
};

enum class BotEnd {
    Goal,     // "Bot Process Complete!" was logged
    RunCap,   // the next run would have passed the run cap
    FrameCap, // the frames ran out
    Failed,   // the player ended some other way
};

struct BotLogLine {
    orlet::OlLogLevel level = orlet::OlLogLevel::Debug;
    std::string text;
    // The run the line was logged in; 0 before the first.
    std::int32_t run = 0;
};

struct BotPlay {
    BotEnd end = BotEnd::Failed;
    std::int32_t runs = 0;
    std::int32_t frames = 0;
    std::vector<BotLogLine> lines;
    // Each choice key in first-met order with the option count it showed.
    std::vector<std::pair<std::string, std::int32_t>> branches;
};

// The report's lines, each ending in '\n'.
std::string formatBotReport(const BotSettings& settings, const BotPlay& play);
// 0: the goal reached without an error line; 2: error lines; 1: a cap ended
// the play first; 3: the player failed.
int botExitCode(const BotPlay& play);

} // namespace dvtool::bot
