// dvtool game: the game frame base's runner driven by scripted frames (one
// child's runner results per call and its exit code, or a chain of frames
// quit from the root and torn down from the leaf), and the game main frame's
// content fit and GUI aspect fix.
#include "game_commands.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <sstream>
#include <string>

#include "NumberArgs.h"
#include "game_datetitle_commands.h"
#include "game_debugcfg_commands.h"
#include "game_ending_commands.h"
#include "game_gallery_commands.h"
#include "game_title_commands.h"
#include "game_bot.h"
#include "game_walk.h"
#include "game/app/frame/FrameBase.h"
#include "game/app/frame/MainFrameLayout.h"

namespace dvtool {
namespace {

using mirel::app::frame::FrameBase;

// A runner that has not ended after this many calls never will.
constexpr int kMaxRunnerCalls = 1000;

// Declared ahead because the command below points to it, while its body needs that command for the
// usage error.
int runGame(const Arguments& args);

// Holds the command word, the usage, the help text and the handler, in that order. The texts are
// written by hand, so a new subcommand needs its words in both of them as well as a branch in
// runGame.
const Command kGame{
    "game",
    "runner --child \"init:A,B.. update:C,D.. term:E,F..\" | runner --chain N --quit-at K | "
    "fit WxH.. | aspect VALUE.. | debugcfg KEY=VALUE.. | scenes STATE:RESULT.. | "
    "playctl [--soundflag N] STEP.. | scenename R,D,V.. | "
    "datetitle --kind K --text TEXT [--day D] [--speed S] [--dt SECONDS] [--again SECONDS] | "
    "story --data DIR [--language N] [--load SLOT,KIND] | "
    "ending --data DIR [--seen] --press-at T[,T..] | "
    "gallery --request BITS | memory --choose WHAT[:N] | "
    "title --data DIR --result BITS --load SLOT,KIND --answer N | "
    "walk --data DIR [--frames N] [--seconds S] | "
    "bot --data DIR [--max-runs N] [--max-frames F] [--goal-mode M] [--read-all]",
    "drives the game frames' runner: --child prints the result of each call until the child is done "
    "and its exit code (each step answers from its list, the last answer repeating); --chain runs N "
    "nested frames, quits the root before call K and prints each termination and the root's last "
    "two results. fit prints the content area (width height x y) of each window size; aspect the "
    "GUI screen size and layout mode (from mode 0) of each \"aspect_fix\" value; debugcfg the time scale, launch "
    "jump and text divisor that the start-up keys give (\"rate=R launch=R,D,I,L divisor=N\"); scenes the "
    "states the scene flow passes through from STATE when its sub-frame ends with RESULT (an exit code, "
    "or plain, e2, e5, continue, jump, exit); playctl the story play controller's mode, icon, played "
    "and stored sound speed after each step (auto0-2, noauto, fast, unfast, rewind, unrewind, pause, "
    "resume, stop); scenename the scenario file of each route, day and variant, or none; datetitle runs one date (kind "
    "0) or interlude (kind 1) title "
    "in frames of dt at the speed factor and prints \"state 2 at T\", \"phase P at T\" and \"idle at "
    "T\" as it changes (--again shows the same title once more at that time); story starts the "
    "story frame on a data folder with that load request, plays it until it leaves (\"left at "
    "update N\") and tears it down; ending plays the staff roll of ending 0 (seen before with "
    "--seen), presses at each time T (seconds of the scene) and prints the update states it entered; gallery runs the "
    "gallery scene with its top menu asking for "
    "the pages of BITS and prints the pages it loads and opens and the request bits left; memory "
    "runs the memory scene with one choice (back, prologue, reward:N, stamp:N, ending:N) and prints "
    "the replay it set up and the next scene; title runs the title frame with its menu deciding "
    "BITS, the load menu choosing SLOT,KIND and the load question answered with button N, and "
    "prints \"load request S K\" and \"exit N\", or \"back to list\" for a refused load; walk plays "
    "the story headless from New game once for every path through its choices (N game frames and "
    "S seconds a walk at most) and prints \"branches N\", \"endings reached N\", \"error lines N\", "
    "\"story bot lines N\" and \"untouched: NAMES\" (the registry's tags no walk ran); bot lets the story "
    "bot play a fresh copy of DIR alone until its goal or a cap and prints its report (settings, result, "
    "route states, runs, "
    "branches and decisions, error lines, warnings)",
    runGame};
// Window sides beyond this are no window.
constexpr long kMaxWindowSide = 65535;
// Has to stay below kGame: objects of one source file are initialised in the order they are
// defined, and this one is built from it before main runs.
const RegisterCommand kRegisterGame(kGame);

// The answers a scripted frame gives, one list for each step. Each list must hold at least one
// value, since nextAnswer reads its front unchecked; the default 1 serves a step the script does
// not name.
struct Script {
    std::deque<std::int32_t> init{1};
    std::deque<std::int32_t> update{1};
    std::deque<std::int32_t> term{1};
};

// Takes the front answer and drops it unless it is the last one, which then repeats. A list of
// 0,0,1 answers 0, 0, 1, 1 and so on, and the list cannot run empty.
std::int32_t nextAnswer(std::deque<std::int32_t>& answers)
{
    const std::int32_t answer = answers.front();
    if (answers.size() > 1) {
        answers.pop_front();
    }
    return answer;
}

// Works on its own copy of the script, as the answers are used up while it runs. A frame made
// later from the same script starts again at the front of each list.
class ScriptedFrame final : public FrameBase {
public:
    explicit ScriptedFrame(Script script) : script_(std::move(script)) {}
    std::int32_t onInitialize() override { return nextAnswer(script_.init); }
    std::int32_t onUpdate(float) override { return nextAnswer(script_.update); }
    std::int32_t onTerminate() override { return nextAnswer(script_.term); }

private:
    Script script_;
};

// A frame of the chain: runs the next level as its child until the deepest,
// which runs until it is told to quit.
class ChainFrame final : public FrameBase {
public:
    ChainFrame(int level, int depth) : level_(level), depth_(depth) {}
    std::int32_t onInitialize() override { return 1; }
    std::int32_t onUpdate(float dt) override
    {
        // 0 means not done yet, so the deepest frame keeps the whole chain above it running. With
        // depth 3, levels 1 and 2 run a child and level 3 ends up here.
        if (level_ == depth_) {
            return 0;
        }
        // The child's result is passed on as this frame's own, so an end below is handed up level
        // by level.
        return runSubFrame(dt, [this]() -> FrameBase* { return new ChainFrame(level_ + 1, depth_); });
    }
    std::int32_t onTerminate() override
    {
        // Printed from the teardown itself, so the order of these lines in the output is the order
        // in which the frames were terminated.
        std::printf("terminate %s\n", name().c_str());
        return 1;
    }

private:
    // Level 1 is "child", 2 "grandchild" and 3 "great-grandchild"; the loop adds one "great-" for
    // each level past 2, so level 4 gets two.
    std::string name() const
    {
        if (level_ == 1) {
            return "child";
        }
        std::string name;
        for (int i = 2; i < level_; ++i) {
            name += "great-";
        }
        return name + "grandchild";
    }

    int level_;
    int depth_;
};

// Clears the default first, so the list replaces it instead of adding to it. An empty list is
// refused, which keeps nextAnswer's need for at least one value. After a failure the answers may
// be half filled, and the caller must drop them.
bool parseAnswers(const std::string& list, std::deque<std::int32_t>& answers)
{
    answers.clear();
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        std::int32_t answer = 0;
        if (!parseInt32(item, INT32_MIN, INT32_MAX, answer)) {
            return false;
        }
        answers.push_back(answer);
    }
    return !answers.empty();
}

// Reads words of the form step:list in any order. A step left out keeps its default, so
// "update:0,0,1" still answers 1 to init and term, and a step named twice keeps its last list.
bool parseScript(const std::string& text, Script& script)
{
    std::stringstream words(text);
    std::string word;
    while (words >> word) {
        std::string step;
        std::string list;
        if (!splitPair(word, ':', step, list)) {
            return false;
        }
        std::deque<std::int32_t>* answers = step == "init"     ? &script.init
                                            : step == "update" ? &script.update
                                            : step == "term"   ? &script.term
                                                               : nullptr;
        // The null check has to come first, as the parse writes through the pointer; null marks a
        // word that is no step.
        if (answers == nullptr || !parseAnswers(list, *answers)) {
            return false;
        }
    }
    return true;
}

// Calls the runner until it gives something other than 0 and prints the results on one line: 0, 0
// and 1 come out as "0 0 1 child=C", with C the child's exit code. A child still running at the
// limit gives a failure in place of that line.
int runChild(const Script& script)
{
    ScriptedFrame owner({});
    // Holds the script by reference, which is sound because the caller's script outlives the loop;
    // the frame it makes takes a copy.
    const FrameBase::ChildFactory make = [&script]() -> FrameBase* { return new ScriptedFrame(script); };
    std::string line;
    for (int call = 0; call < kMaxRunnerCalls; ++call) {
        const std::int32_t result = owner.runSubFrame(1.0f / 60.0f, make);
        line += std::to_string(result) + " ";
        if (result != 0) {
            std::printf("%schild=%d\n", line.c_str(), owner.childResult());
            return kExitOk;
        }
    }
    return failure("the child did not finish within " + std::to_string(kMaxRunnerCalls) + " calls");
}

// Runs the chain under a root frame and asks that root to quit just before call quitAt. Calls
// count from 1, so a quitAt of 1 asks before the chain has run at all.
int runChain(int depth, int quitAt)
{
    ScriptedFrame root({});
    const FrameBase::ChildFactory make = [depth]() -> FrameBase* { return new ChainFrame(1, depth); };
    for (int call = 1; call <= kMaxRunnerCalls; ++call) {
        if (call == quitAt) {
            root.requestQuit();
        }
        if (const std::int32_t result = root.runSubFrame(1.0f / 60.0f, make); result != 0) {
            // The runner is called once more after its end to show what it answers then. That call
            // is an argument, so it is over before printf writes, and a line it printed itself
            // would come before both numbers.
            std::printf("%d\n%d\n", result, root.runSubFrame(1.0f / 60.0f, make));
            return kExitOk;
        }
    }
    return failure("the chain did not end within " + std::to_string(kMaxRunnerCalls) + " calls");
}

// Passes the words after the subcommand to its handler. The result starts as the usage exit, so an
// unknown subcommand ends like a handler that refused its arguments: both get the usage error at
// the end, and a handler needs only to return kExitUsage.
int runGame(const Arguments& args)
{
    if (args.empty()) {
        return usageError(kGame);
    }
    const Arguments rest(args.begin() + 1, args.end());
    int result = kExitUsage;
    if (args[0] == "runner") {
        result = game::runner(rest);
    } else if (args[0] == "fit") {
        result = game::fit(rest);
    } else if (args[0] == "aspect") {
        result = game::aspect(rest);
    } else if (args[0] == "debugcfg") {
        result = game::debugcfg(rest);
    } else if (args[0] == "scenes") {
        result = game::scenes(rest);
    } else if (args[0] == "playctl") {
        result = game::playctl(rest);
    } else if (args[0] == "scenename") {
        result = game::scenename(rest);
    } else if (args[0] == "datetitle") {
        result = game::datetitle(rest);
    } else if (args[0] == "story") {
        result = game::story(rest);
    } else if (args[0] == "ending") {
        result = game::ending(rest);
    } else if (args[0] == "gallery") {
        result = game::gallery(rest);
    } else if (args[0] == "memory") {
        result = game::memory(rest);
    } else if (args[0] == "title") {
        result = game::title(rest);
    } else if (args[0] == "walk") {
        result = game::walk(rest);
    } else if (args[0] == "bot") {
        result = game::bot(rest);
    }
    return result == kExitUsage ? usageError(kGame) : result;
}

} // namespace

int game::runner(const Arguments& args)
{
    if (args.size() == 2 && args[0] == "--child") {
        Script script;
        return parseScript(args[1], script) ? runChild(script) : kExitUsage;
    }
    std::int32_t depth = 0;
    std::int32_t quitAt = 0;
    // The words must stand in exactly this order. The quit call is held to the runner's call
    // limit, so runChain's loop can reach it; the depth runs from 1 to 16.
    if (args.size() == 4 && args[0] == "--chain" && args[2] == "--quit-at" && parseInt32(args[1], 1, 16, depth) &&
        parseInt32(args[3], 1, kMaxRunnerCalls, quitAt)) {
        return runChain(depth, quitAt);
    }
    return kExitUsage;
}

int game::fit(const Arguments& args)
{
    if (args.empty()) {
        return kExitUsage;
    }
    // Collected and printed only after the last size has parsed, so one bad size among good ones
    // prints no areas at all.
    std::string lines;
    for (const std::string& size : args) {
        std::string widthText;
        std::string heightText;
        std::int32_t width = 0;
        std::int32_t height = 0;
        // The split has to succeed before its halves are parsed. "1280x720" gives width 1280 and
        // height 720; a side of 0 or one above kMaxWindowSide is refused.
        if (!splitPair(size, 'x', widthText, heightText) || !parseInt32(widthText, 1, kMaxWindowSide, width) ||
            !parseInt32(heightText, 1, kMaxWindowSide, height)) {
            return kExitUsage;
        }
        const mirel::app::frame::ContentRect rect = mirel::app::frame::fitContent(width, height);
        lines += std::to_string(rect.width) + " " + std::to_string(rect.height) + " " + std::to_string(rect.x) + " " +
                 std::to_string(rect.y) + "\n";
    }
    std::fputs(lines.c_str(), stdout);
    return kExitOk;
}

int game::aspect(const Arguments& args)
{
    if (args.empty()) {
        return kExitUsage;
    }
    for (const std::string& value : args) {
        const mirel::app::frame::AspectLayout layout = mirel::app::frame::aspectFixLayout(value);
        // A value that keeps the layout mode has no mode of its own to show, so it prints the
        // starting mode 0. Each value is judged from that start, not from the one before it.
        const std::int32_t mode =
            layout.layoutMode == mirel::app::frame::AspectLayout::kKeepLayoutMode ? 0 : layout.layoutMode;
        std::printf("%d %d %d\n", layout.width, layout.height, mode);
    }
    return kExitOk;
}

} // namespace dvtool
