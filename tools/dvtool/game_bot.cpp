// dvtool game bot --data DIR [--max-runs N] [--max-frames F] [--goal-mode M]
// [--read-all]: the player on a fresh copy of DIR (as the story walk makes
// one), offscreen, with the story bot on at its fastest play, movies and
// staff rolls passed and goal mode M (default 1), until the bot logs "Bot
// Process Complete!", N runs (default 500) have ended or F game frames
// (default 1000000) have passed. --read-all marks every scenario file the
// bot reads as read in the system data before the bot is made. It prints the
// report of game_bot_report.h and exits 0 when the goal was reached without
// an error line, 2 when error lines were logged, 1 when a cap ended the play
// and 3 when the player failed. The play runs in a process of its own
// (--here plays in this one on DIR as it stands), killed after 60 seconds
// and one for every 10 frames (the sanitizer build on a machine loaded to
// every core plays fewer than 80 frames a second, and a kill before the
// frame cap would fail a sound play; the kill only stops a hung play).
#include "game_bot.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "NumberArgs.h"
#include "game_bot_play.h"
#include "game_walk_folder.h"
#include "game_walk_process.h"

namespace dvtool {
namespace {

constexpr std::int32_t kDefaultRuns = 500;
constexpr std::int32_t kDefaultFrames = 1000000;
constexpr std::int32_t kMaxCount = 100000000;
constexpr int kBaseSeconds = 60;
constexpr std::int32_t kFramesPerSecond = 10;
constexpr int kFailedExit = 3;
// The report's lines among the player's own output.
constexpr std::string_view kReportPrefix =
    "\x1e"
    "bot ";

struct BotOptions {
    std::filesystem::path data;
    bot::BotSettings settings;
    bool here = false;
};

bool readBotOptions(const Arguments& args, BotOptions& options)
{
    options.settings.maxRuns = kDefaultRuns;
    options.settings.maxFrames = kDefaultFrames;
    for (std::size_t at = 0; at < args.size(); ++at) {
        if (args[at] == "--read-all") {
            options.settings.readAll = true;
            continue;
        }
        if (args[at] == "--here") {
            options.here = true;
            continue;
        }
        if (at + 1 >= args.size()) {
            return false;
        }
        const std::string& value = args[++at];
        bool good = true;
        if (args[at - 1] == "--data") {
            options.data = value;
        } else if (args[at - 1] == "--max-runs") {
            good = parseInt32(value, 0, kMaxCount, options.settings.maxRuns);
        } else if (args[at - 1] == "--max-frames") {
            good = parseInt32(value, 1, kMaxCount, options.settings.maxFrames);
        } else if (args[at - 1] == "--goal-mode") {
            good = parseInt32(value, 0, 1, options.settings.goalMode);
        } else {
            good = false;
        }
        if (!good) {
            return false;
        }
    }
    return !options.data.empty();
}

int playHere(const BotOptions& options)
{
    const bot::BotPlay play = bot::playBot(options.data.string(), options.settings);
    const std::string report = bot::formatBotReport(options.settings, play);
    std::string out = "\n";
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = report.find('\n', at);
        out += std::string(kReportPrefix) + report.substr(at, end + 1 - at);
        at = end + 1;
    }
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    return bot::botExitCode(play);
}

Arguments childArguments(const BotOptions& options, const std::filesystem::path& copy)
{
    Arguments words{"game",         "bot",
                    "--data",       copy.string(),
                    "--max-runs",   std::to_string(options.settings.maxRuns),
                    "--max-frames", std::to_string(options.settings.maxFrames),
                    "--goal-mode",  std::to_string(options.settings.goalMode),
                    "--here"};
    if (options.settings.readAll) {
        words.push_back("--read-all");
    }
    return words;
}

} // namespace

int game::bot(const Arguments& args)
{
    BotOptions options;
    if (!readBotOptions(args, options)) {
        return kExitUsage;
    }
    if (options.here) {
        return playHere(options);
    }
    if (!std::filesystem::is_directory(options.data)) {
        return failure("no data folder " + options.data.string());
    }
    const std::optional<walk::WalkFolder> folder = walk::WalkFolder::mirror(options.data);
    if (!folder) {
        std::puts("result: failed (no folder to play on)");
        return kFailedExit;
    }
    const int seconds = kBaseSeconds + options.settings.maxFrames / kFramesPerSecond;
    const walk::ChildRun run =
        walk::runSelf(childArguments(options, folder->path()), folder->scratch().string(), seconds);
    std::string report;
    for (std::size_t at = 0; at < run.output.size();) {
        std::size_t end = run.output.find('\n', at);
        end = end == std::string::npos ? run.output.size() : end + 1;
        const std::string_view line = std::string_view(run.output).substr(at, end - at);
        if (line.starts_with(kReportPrefix)) {
            report += line.substr(kReportPrefix.size());
        }
        at = end;
    }
    std::fputs(report.c_str(), stdout);
    if (run.end != walk::ChildRun::End::Exited) {
        std::printf("result: failed (%s)\n", run.end == walk::ChildRun::End::TimedOut   ? "still running, killed"
                                             : run.end == walk::ChildRun::End::Signaled ? "crashed"
                                                                                        : "not started");
        return kFailedExit;
    }
    return report.empty() ? kFailedExit : run.code;
}

} // namespace dvtool
