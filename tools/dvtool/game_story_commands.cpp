// dvtool game story --data DIR [--language N] [--load SLOT,KIND]: the story
// frame on a player data folder without the rest of the game. The frame
// starts as the story scene would start it (the load request SLOT,KIND in
// the game data), plays until it leaves and is torn down; the command
// prints "left at update N" (or "still playing after N updates"). The log
// goes to stderr.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "GuiManagerScope.h"
#include "LoaderWait.h"
#include "NumberArgs.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/loader/Loader.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game_commands.h"

namespace dvtool {
namespace {

using mirel::app::frame::MainFrame;
using mirel::app::frame::story::SubFrameStory;
using mirel::app::loader::Loader;

constexpr float kStoryFrameTime = 1.0f / 60.0f;
// A start or teardown that has not finished within this many calls never will.
constexpr int kMaxStoryStepCalls = 10000;
constexpr int kMaxStoryUpdates = 600;
// The resource root's GUI folder below the data directory.
constexpr const char* kStoryGuiRoot = "data/root/data/tolvan/release/root/resident/gui";

// Calls a resumable step (with the loader's per-frame step between calls)
// until it answers non-zero; false when it never does.
template <class Step>
bool runStoryStep(Loader& loader, Step step)
{
    for (int call = 0; call < kMaxStoryStepCalls; ++call) {
        if (step() != 0) {
            return true;
        }
        loader.update(kStoryFrameTime);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

int playStory(const std::string& dataDirectory, std::int32_t slot, std::int32_t kind, Loader& loader)
{
    const GameDataRootsScope roots;
    auto& common = *mirel::app::gamedata::cmn::GameDataRoot::instance();
    mirel::app::gamedata::flowdata::continueSlot(common) = slot;
    mirel::app::gamedata::flowdata::continueKind(common) = kind;

    const GuiNodeFactoryScope factory;
    const GuiManagerPtr gui = makeRootedGuiManager((std::filesystem::path(dataDirectory) / kStoryGuiRoot).string());
    MainFrame frame(1280, 720);
    frame.guiManager_ = gui.get();
    frame.sysMessageManager_ = mirel::app::sysmessage::SysMessageManager::create(gui.get());

    auto story = std::make_unique<SubFrameStory>();
    int result = kExitOk;
    if (!runStoryStep(loader, [&story] { return story->onInitialize(); })) {
        result = failure("the story did not start within " + std::to_string(kMaxStoryStepCalls) + " calls");
    } else {
        int update = 1;
        while (update <= kMaxStoryUpdates && story->onUpdate(kStoryFrameTime) == 0) {
            loader.update(kStoryFrameTime);
            ++update;
        }
        if (update <= kMaxStoryUpdates) {
            std::printf("left at update %d\n", update);
        } else {
            std::printf("still playing after %d updates\n", kMaxStoryUpdates);
        }
    }
    if (!runStoryStep(loader, [&story] { return story->onTerminate(); })) {
        result = failure("the story's teardown did not finish");
    }
    story.reset();
    frame.sysMessageManager_.reset();
    frame.guiManager_ = nullptr;
    return result;
}

} // namespace

int game::story(const Arguments& args)
{
    // "--load SLOT,KIND" may stand anywhere among the data folder options.
    Arguments folderArgs;
    std::int32_t slot = -1;
    std::int32_t kind = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--load") {
            folderArgs.push_back(args[i]);
        } else if (i + 1 >= args.size() || !parseSlotAndKind(args[++i], slot, kind)) {
            return kExitUsage;
        }
    }
    DataFolderOptions data;
    std::size_t next = 0;
    if (!readDataFolderOptions(folderArgs, data, next) || next != folderArgs.size()) {
        return kExitUsage;
    }
    attachStderrSink();
    applyDataFolderOptions(data);
    const std::string dataDirectory = std::filesystem::absolute(data.dataDirectory).lexically_normal().string();
    return runWithLoader(dataDirectory, [&](Loader& loader) { return playStory(dataDirectory, slot, kind, loader); });
}

} // namespace dvtool
