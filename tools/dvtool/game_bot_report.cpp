/*
 * Turns the kept log lines and counters of a finished play into the report's text and an exit
 * code. Both entry points split the lines the same way: one that carries the bot's source mark and
 * some text after it is read as a bot message, and any other counts only by its level. The report
 * is built in one pass in log order, because a decision can be spread over two bot lines and its
 * first half has to be carried to the next. Settings, result and route states are written by the
 * end of that pass, while passed files, decisions and errors are gathered and printed after it.
 */
#include "game_bot_report.h"

#include <cstdio>
#include <map>
#include <string_view>

#include "game/app/gamedata/GameNames.h"
#include "game/app/gamedata/ScenarioName.h"

namespace dvtool::bot {
namespace {

// Left open at its end: whatever stands between this mark and the next ']' is skipped, so it may
// differ from line to line.
constexpr std::string_view kBotSource = "][DebugStoryBot:";
constexpr std::string_view kPassLine = "Pass Scenario(";
constexpr std::string_view kFirstLine = "Select first on ";
constexpr std::string_view kRouteStateLine = "route state ";

// The bot's message without the log line's prefix and line end; empty for
// a line that is not the bot's.
std::string_view botMessage(const BotLogLine& line)
{
    // A view into the line's own text, as is the result, so the message must not outlive the line.
    // "[a][DebugStoryBot:12]Pass Scenario(x)\n" gives "Pass Scenario(x)".
    const std::string_view text = line.text;
    const std::size_t source = text.find(kBotSource);
    if (source == std::string_view::npos) {
        return {};
    }
    const std::size_t end = text.find(']', source + kBotSource.size());
    std::string_view message = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
        message.remove_suffix(1);
    }
    return message;
}

// "<rule> pos P" of a decision line ("Select <rule> pos(P) on K"); false for
// any other line.
bool decisionOf(std::string_view message, std::string& rule, std::string& position)
{
    static const std::pair<std::string_view, const char*> kRules[] = {
        {"Select for Route pos(", "route"},
        {"Select not read pos(", "not read"},
        {"Select lower pos(", "lower"},
        {"Select pos(", "pos"},
    };
    // No prefix in the table is the start of another, so the order of the rows does not matter.
    // "Select lower pos(2) on K" gives rule "lower" and position "2".
    for (const auto& [prefix, name] : kRules) {
        if (message.starts_with(prefix)) {
            const std::string_view rest = message.substr(prefix.size());
            position = std::string(rest.substr(0, rest.find(')')));
            rule = name;
            return true;
        }
    }
    return false;
}

// Names a run by the first file it passed: the prologue's day 1 index 1 is the beginning, other
// names that parse are shown by their numbers, and one that does not parse is shown as it stands.
std::string runStart(const std::vector<std::string>& passed)
{
    if (passed.empty()) {
        return "none passed";
    }
    std::int32_t route = -1;
    std::int32_t day = -1;
    std::int32_t index = -1;
    if (!mirel::app::gamedata::parseScenarioNumbers(passed.front(), route, day, index)) {
        return passed.front();
    }
    if (route == mirel::app::gamedata::GameNames::kRoutePrologue && day == 1 && index == 1) {
        return "beginning";
    }
    return "route " + std::to_string(route) + " day " + std::to_string(day) + " index " + std::to_string(index);
}

std::string resultLine(const BotSettings& settings, const BotPlay& play)
{
    switch (play.end) {
    case BotEnd::Goal:
        return "result: goal reached after " + std::to_string(play.runs) + " runs, " + std::to_string(play.frames) +
               " frames";
    case BotEnd::RunCap:
        return "result: not reached (run cap " + std::to_string(settings.maxRuns) + ")";
    case BotEnd::FrameCap:
        return "result: not reached (frame cap " + std::to_string(settings.maxFrames) + ")";
    case BotEnd::Failed:
        break;
    }
    return "result: failed (the player ended before the goal)";
}

} // namespace

std::string formatBotReport(const BotSettings& settings, const BotPlay& play)
{
    std::string out = "settings: speed type 5, skip movie, skip staff roll, goal mode " +
                      std::to_string(settings.goalMode) + ", read all " + (settings.readAll ? "yes" : "no") +
                      ", max runs " + std::to_string(settings.maxRuns) + ", max frames " +
                      std::to_string(settings.maxFrames) + "\n";
    out += resultLine(settings, play) + "\n";

    std::map<std::int32_t, std::vector<std::string>> passed;
    std::vector<std::string> decisions;
    std::vector<std::string> errors;
    std::int32_t warnings = 0;
    std::string routeState = "0";
    // "Select first" decides position 0 unless route direction follows; a
    // lower line is followed by the position line of the same decision.
    std::int32_t firstRun = -1;
    bool lower = false;
    for (const BotLogLine& line : play.lines) {
        const std::string_view message = botMessage(line);
        // Other lines leave the pending decision alone, so a foreign line between its two halves
        // does not break it. Errors and warnings are counted here only, which keeps the bot's own
        // out.
        if (message.empty()) {
            if (line.level >= orlet::OlLogLevel::Error) {
                errors.push_back(line.text);
            } else if (line.level == orlet::OlLogLevel::Warn) {
                ++warnings;
            }
            continue;
        }
        std::string rule;
        std::string position;
        const bool decided = decisionOf(message, rule, position);
        // Settles the first line carried from before. In run 2, "Select first on K" then "Select
        // for Route pos(3) on K" gives only "run 2: route pos 3"; any other bot message in between
        // or instead first adds "run 2: first pos 0".
        if (firstRun >= 0 && !(decided && rule == "route")) {
            decisions.push_back("run " + std::to_string(firstRun) + ": first pos 0");
        }
        firstRun = -1;
        if (message.starts_with(kFirstLine)) {
            firstRun = line.run;
        } else if (decided && rule == "lower") {
            // The position of this line is dropped: "Select lower pos(1)" and then "Select pos(4)"
            // become one decision, "lower pos 4". The flag holds until that next decision line
            // clears it.
            lower = true;
        } else if (decided) {
            decisions.push_back("run " + std::to_string(line.run) + ": " + (lower ? "lower" : rule) + " pos " +
                                position);
            lower = false;
        } else if (message.starts_with(kPassLine)) {
            std::string_view name = message.substr(kPassLine.size());
            // Cut at the last ')', so brackets within the name stay.
            passed[line.run].emplace_back(name.substr(0, name.rfind(')')));
        } else if (message.starts_with(kRouteStateLine)) {
            out += std::string(message) + "\n";
            routeState = std::string(message.substr(message.rfind(' ') + 1));
        }
    }
    // A first line that was the bot's last message has no later one to settle it in the loop.
    if (firstRun >= 0) {
        decisions.push_back("run " + std::to_string(firstRun) + ": first pos 0");
    }
    out += "route state: " + routeState + "\n";
    for (std::int32_t run = 1; run <= play.runs; ++run) {
        // Indexing adds an empty list for a run that passed nothing, which then prints as "none
        // passed" with a count of 0.
        const std::vector<std::string>& files = passed[run];
        out += "run " + std::to_string(run) + ": start " + runStart(files) + ", passed " +
               std::to_string(files.size()) + "\n";
        for (const std::string& file : files) {
            out += "  " + file + "\n";
        }
    }
    out += "branches:\n";
    for (const auto& [key, count] : play.branches) {
        out += "  " + key + " " + std::to_string(count) + "\n";
    }
    for (const std::string& decision : decisions) {
        out += "  " + decision + "\n";
    }
    out += "error lines: " + std::to_string(errors.size()) + "\n";
    for (const std::string& error : errors) {
        out += "  " + error + (error.ends_with('\n') ? "" : "\n");
    }
    out += "warnings: " + std::to_string(warnings) + "\n";
    return out;
}

// An error outranks how the play ended, so a goal reached with one error still gives 2, and so
// does a failed play. The test is the one formatBotReport counts errors by: 2 goes with a count
// above 0.
int botExitCode(const BotPlay& play)
{
    for (const BotLogLine& line : play.lines) {
        if (line.level >= orlet::OlLogLevel::Error && botMessage(line).empty()) {
            return 2;
        }
    }
    switch (play.end) {
    case BotEnd::Goal:
        return 0;
    case BotEnd::RunCap:
    case BotEnd::FrameCap:
        return 1;
    case BotEnd::Failed:
        break;
    }
    return 3;
}

} // namespace dvtool::bot
