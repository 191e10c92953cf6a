// dvtool game scenes STATE:RESULT..: the root frame's scene state machine
// from outside. Each word starts the machine at STATE with a scripted
// sub-frame that ends with RESULT, then prints the states it passes through
// until it reaches a scene that runs a sub-frame of its own (or quits), as
// "4 -> 13 layout 1" (the layout mode or the current route is added when it
// changed). RESULT is an exit code, or a preset of the game data with exit
// code 1: "plain" (none), "e2" and "e5" (an ending pending with that ending
// number), "continue" (a save to continue), "jump" (a pending jump) or
// "exit" (the game asked to quit). State 1 runs with the debug top enabled,
// which no player option does.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "NumberArgs.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/SceneState.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game_commands.h"

namespace dvtool {
namespace {

using mirel::app::frame::FrameBase;
using mirel::app::frame::MainFrame;
namespace flowdata = mirel::app::gamedata::flowdata;

constexpr float kStep = 1.0f / 60.0f;
// A scene that has not moved on after this many updates never will.
constexpr int kMaxSceneUpdates = 64;

struct Word {
    std::int32_t state = 0;
    std::int32_t exitCode = 1;
    std::string preset = "plain";
};

bool parseWord(const std::string& text, Word& word)
{
    std::string state;
    std::string result;
    if (!splitPair(text, ':', state, result) ||
        !parseInt32(state, mirel::app::frame::SCENE_BOOT, mirel::app::frame::SCENE_QUIT, word.state)) {
        return false;
    }
    for (const char* preset : {"plain", "e2", "e5", "continue", "jump", "exit"}) {
        if (result == preset) {
            word.preset = result;
            return true;
        }
    }
    word.preset = "plain";
    return parseInt32(result, INT32_MIN, INT32_MAX, word.exitCode);
}

// Initialises at once, ends its first update with the scripted code and
// reports its deletion.
class ScriptedScene final : public FrameBase {
public:
    ScriptedScene(std::int32_t exitCode, bool& deleted) : exitCode_(exitCode), deleted_(deleted) {}
    ~ScriptedScene() override { deleted_ = true; }
    std::int32_t onInitialize() override { return 1; }
    std::int32_t onUpdate(float) override { return exitCode_; }
    std::int32_t onTerminate() override { return 1; }

private:
    std::int32_t exitCode_;
    bool& deleted_;
};

void applyPreset(const std::string& preset, mirel::app::gamedata::cmn::GameDataRoot& common, MainFrame& frame)
{
    if (preset == "e2" || preset == "e5") {
        flowdata::endingPending(common) = 1;
        flowdata::endingNumber(common) = preset == "e2" ? 2 : 5;
    } else if (preset == "continue") {
        flowdata::continueSlot(common) = 0;
        flowdata::continueKind(common) = 2;
    } else if (preset == "jump") {
        flowdata::pendingJump(common) = 0;
    } else if (preset == "exit") {
        frame.exitRequested_ = true;
    }
}

int runWord(const Word& word)
{
    mirel::app::gamedata::cmn::GameDataRoot common;
    mirel::app::gamedata::zym::GameDataRoot product;
    common.reset();
    product.reset();
    flowdata::pendingJump(common) = -1;
    mirel::app::gamedata::cmn::GameDataRoot::setInstance(&common);
    mirel::app::gamedata::zym::GameDataRoot::setInstance(&product);
    // Outlives the frame: the scripted scene sets it when the frame deletes it.
    bool deleted = false;
    const auto frame = std::make_unique<MainFrame>(1280, 720);
    applyPreset(word.preset, common, *frame);
    frame->setDebugTopEnabledForTests(word.state == mirel::app::frame::SCENE_DEBUG_TOP);

    const std::int32_t code = word.exitCode;
    frame->sceneFrames().setFactory(word.state,
                                    [code, &deleted]() -> FrameBase* { return new ScriptedScene(code, deleted); });
    frame->setSceneState(word.state);
    const std::int32_t layout = frame->layoutMode();
    const std::int32_t route = flowdata::currentRoute(product);

    // The states passed after the scripted scene ended; the first one is
    // kept even when the scene starts again.
    std::vector<std::int32_t> path{word.state};
    const auto note = [&path](std::int32_t state) {
        if (state != path.back() || path.size() == 1) {
            path.push_back(state);
        }
    };
    bool ended = false;
    for (int update = 0; update < kMaxSceneUpdates && !ended; ++update) {
        const bool endedBefore = deleted;
        const std::int32_t result = frame->onUpdate(kStep);
        if (!deleted) {
            continue;
        }
        // The update that ended the scene dispatched its own state first.
        const auto& trail = frame->sceneTrail();
        for (std::size_t i = endedBefore ? 0 : 1; i < trail.size(); ++i) {
            note(trail[i]);
        }
        note(frame->sceneState());
        // Done once the machine stands at a scene that runs a frame of its
        // own (the next update would start it), or has ended.
        ended = result != 0 || frame->sceneFrames().factory(frame->sceneState()) != nullptr;
    }
    mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
    mirel::app::gamedata::zym::GameDataRoot::setInstance(nullptr);
    if (!ended) {
        return failure("scene " + std::to_string(word.state) + " did not move on within " +
                       std::to_string(kMaxSceneUpdates) + " updates");
    }
    std::string line = std::to_string(path.front());
    for (std::size_t i = 1; i < path.size(); ++i) {
        line += " -> " + std::to_string(path[i]);
    }
    if (frame->layoutMode() != layout) {
        line += " layout " + std::to_string(frame->layoutMode());
    }
    if (flowdata::currentRoute(product) != route) {
        line += " route " + std::to_string(flowdata::currentRoute(product));
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

} // namespace

int game::scenes(const Arguments& args)
{
    if (args.empty()) {
        return kExitUsage;
    }
    std::vector<Word> words(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!parseWord(args[i], words[i])) {
            return kExitUsage;
        }
    }
    for (const Word& word : words) {
        if (const int result = runWord(word); result != kExitOk) {
            return result;
        }
    }
    return kExitOk;
}

} // namespace dvtool
