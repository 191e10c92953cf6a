// dvtool game walk --data DIR [--frames N] [--seconds S]: plays the story of
// the game in DIR headless from New game, once for every path through its
// choices, each walk in a process of its own on a fresh copy of the folder
// (game_walk_play.h tells how a walk plays). The first walk takes option 0
// everywhere; each later one replays the picks of the last up to its deepest
// choice with an option not yet taken and takes that option (depth-first),
// until none is left. Then it prints
//   branches N        the walks, one per path
//   endings reached N the distinct endings the walks reached (by the
//                     staff roll's ending number)
//   error lines N     the error-level log lines of all walks but the story
//                     bot's
//   story bot lines N the story bot's progress lines, which it logs at
//                     level error
//   untouched: NAMES  the tags of the main registry that no walk ran, in
//                     bytewise name order, less the shrine minigame's and
//                     "undefined"; "untouched: none" when every one ran.
// A walk that hung (its N game frames, default 30000, ran out before it was
// back at the title) or failed is named on a line of its own,
// "walk K hung: picks P" or "walk K failed: REASON (picks P)", P "none" for
// the first walk; a walk whose process ran longer than S seconds (default
// 60 and one for every 200 frames: below the time-outs of the checks that
// run it) is killed and fails. A walk that left no record, "walk K left no
// record: picks P", or failed before it could leave one ends the walking.
// The exit code is 0 only when no walk hung or failed.
//
// --one PICKS is one walk in this process on DIR as it stands (its saves land
// there), with the picks "0,1,.." (option 0 past their end); it prints the
// walk's record (game_walk_record.h) and exits 0 back at the title, 3 when the
// frames ran out, 1 otherwise. The walk runs each of its walks that way.
#include "game_walk.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "NumberArgs.h"
#include "game_walk_folder.h"
#include "game_walk_play.h"
#include "game_walk_process.h"
#include "game_walk_record.h"
#include "kag_script_commands.h"

namespace dvtool {
namespace {

using walk::WalkRecord;

constexpr std::int32_t kDefaultWalkFrames = 30000;
constexpr std::int32_t kMaxWalkFrames = 10000000;
constexpr int kWalkHungExit = 3;
// A walk's process that has not ended within a minute more than its frames
// take at a slow 200 a second never will.
constexpr int kWalkBaseSeconds = 60;
constexpr std::int32_t kWalkFramesPerSecond = 200;
constexpr std::int32_t kMaxWalkSeconds = 24 * 60 * 60;

struct WalkOptions {
    std::filesystem::path data;
    std::int32_t frames = kDefaultWalkFrames;
    std::optional<std::int32_t> seconds;
    std::optional<std::vector<std::int32_t>> one;
};

bool readWalkOptions(const Arguments& args, WalkOptions& options)
{
    for (std::size_t at = 0; at < args.size(); at += 2) {
        if (at + 1 >= args.size()) {
            return false;
        }
        const std::string& value = args[at + 1];
        if (args[at] == "--data") {
            options.data = value;
        } else if (args[at] == "--frames") {
            if (!parseInt32(value, 1, kMaxWalkFrames, options.frames)) {
                return false;
            }
        } else if (args[at] == "--seconds") {
            std::int32_t seconds = 0;
            if (!parseInt32(value, 1, kMaxWalkSeconds, seconds)) {
                return false;
            }
            options.seconds = seconds;
        } else if (args[at] == "--one") {
            std::vector<std::int32_t> picks;
            if (!walk::parsePicks(value, picks)) {
                return false;
            }
            options.one = std::move(picks);
        } else {
            return false;
        }
    }
    return !options.data.empty();
}

int playOneWalk(const WalkOptions& options)
{
    const walk::WalkPlay play = walk::playWalk(options.data.string(), *options.one, options.frames);
    std::fputs(("\n" + walk::formatWalkRecord(play.record)).c_str(), stdout);
    std::fflush(stdout);
    switch (play.end) {
    case walk::WalkEnd::Title:
        return kExitOk;
    case walk::WalkEnd::Budget:
        return kWalkHungExit;
    case walk::WalkEnd::Failed:
        break;
    }
    return kExitFailed;
}

int walkSeconds(const WalkOptions& options)
{
    return options.seconds.value_or(kWalkBaseSeconds + options.frames / kWalkFramesPerSecond);
}

// The picks as the walk's lines name them.
std::string walkPicksText(const std::vector<std::int32_t>& picks)
{
    return picks.empty() ? "none" : walk::formatPicks(picks);
}

struct WalkTotals {
    std::int32_t branches = 0;
    std::set<std::int32_t> endings;
    std::int32_t errorLines = 0;
    std::int32_t botLines = 0;
    std::set<std::string> tags;
    bool faulty = false;
};

// One walk in its own process; false when it left no record to go on from.
bool walkOnce(const WalkOptions& options, const std::vector<std::int32_t>& picks, WalkTotals& totals,
              WalkRecord& record)
{
    const std::int32_t number = ++totals.branches;
    const std::optional<walk::WalkFolder> folder = walk::WalkFolder::mirror(options.data);
    if (!folder) {
        std::printf("walk %d failed: no folder to play on\n", number);
        totals.faulty = true;
        return false;
    }
    const int seconds = walkSeconds(options);
    const walk::ChildRun run = walk::runSelf({"game", "walk", "--data", folder->path().string(), "--frames",
                                              std::to_string(options.frames), "--one", walk::formatPicks(picks)},
                                             folder->scratch().string(), seconds);
    std::string reason;
    if (run.end == walk::ChildRun::End::NotStarted) {
        reason = "not started";
    } else if (run.end == walk::ChildRun::End::TimedOut) {
        reason = "still running after " + std::to_string(seconds) + " s";
    } else if (run.end == walk::ChildRun::End::Signaled) {
        reason = "crashed with signal " + std::to_string(run.code);
    } else {
        const walk::WalkRecordRead read = walk::parseWalkRecord(run.output, record);
        if (read == walk::WalkRecordRead::Unclosed) {
            std::printf("walk %d left no record: picks %s\n", number, walkPicksText(picks).c_str());
            totals.faulty = true;
            return false;
        }
        if (read == walk::WalkRecordRead::Broken) {
            reason = "an unreadable record";
        }
    }
    if (!reason.empty()) {
        std::printf("walk %d failed: %s (picks %s)\n", number, reason.c_str(), walkPicksText(picks).c_str());
        totals.faulty = true;
        return false;
    }
    if (run.code == kWalkHungExit) {
        std::printf("walk %d hung: picks %s\n", number, walkPicksText(picks).c_str());
        totals.faulty = true;
    } else if (run.code != kExitOk) {
        std::printf("walk %d failed: exit %d (picks %s)\n", number, run.code, walkPicksText(picks).c_str());
        totals.faulty = true;
    }
    totals.endings.insert(record.endings.begin(), record.endings.end());
    totals.errorLines += record.errorLines;
    totals.botLines += record.botLines;
    totals.tags.insert(record.tags.begin(), record.tags.end());
    return true;
}

void printWalkTotals(const WalkTotals& totals, const std::vector<std::string>& registry)
{
    std::string untouched;
    for (const std::string& name : registry) {
        if (!totals.tags.contains(name)) {
            untouched += " " + name;
        }
    }
    std::printf("branches %d\nendings reached %d\nerror lines %d\nstory bot lines %d\nuntouched:%s\n", totals.branches,
                static_cast<int>(totals.endings.size()), totals.errorLines, totals.botLines,
                untouched.empty() ? " none" : untouched.c_str());
}

} // namespace

int game::walk(const Arguments& args)
{
    WalkOptions options;
    if (!readWalkOptions(args, options)) {
        return kExitUsage;
    }
    if (options.one) {
        return playOneWalk(options);
    }
    if (!std::filesystem::is_directory(options.data)) {
        return failure("no data folder " + options.data.string());
    }
    const std::vector<std::string> registry = storyTagNames();
    WalkTotals totals;
    std::vector<std::int32_t> picks;
    for (;;) {
        WalkRecord record;
        if (!walkOnce(options, picks, totals, record)) {
            break;
        }
        const std::optional<std::vector<std::int32_t>> next = walk::nextPicks(record);
        if (!next) {
            break;
        }
        // Depth-first picks only grow; a story that met other choices than
        // its picks named would be walked again and again.
        if (*next <= picks) {
            std::printf("walk %d failed: the story did not follow the picks %s\n", totals.branches,
                        walkPicksText(picks).c_str());
            totals.faulty = true;
            break;
        }
        picks = *next;
    }
    printWalkTotals(totals, registry);
    return totals.faulty ? kExitFailed : kExitOk;
}

} // namespace dvtool
