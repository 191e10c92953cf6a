// dvtool kag position --file F --page P --line L: the script position
// document a save stores for file F at page P and line L (with an empty call
// stack), made by the save code itself from a script whose one span sits on
// line L.
//
// dvtool kag label [--date] DAY ROUTE INDEX PAGE: the position label of a
// save's thumbnail title.
//
// dvtool kag load --data DIR JSON: restores JSON as the stored position over
// the data folder DIR that mkkagdata writes, plays until the jump request
// has finished and prints "landed <file> line <line>" with where it landed;
// "no position" and exit 1 when the restore refuses the text. The log (with
// "Load Script(...)") goes to stderr.
#include "kag_position_commands.h"

#include <jansson.h>

#include <cstdio>
#include <memory>
#include <string>

#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "LoaderWait.h"
#include "NumberArgs.h"
#include "game/app/frame/story/StoryKagHost.h"
#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/KAGSaveLoad.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/loader/Loader.h"

namespace dvtool {
namespace {

namespace Kag = mirel::app::krkrz::Kag;
namespace KAGSaveLoad = mirel::app::krkrz::KAGSaveLoad;
using mirel::app::krkrz::KagScenario;
using mirel::app::loader::Loader;

constexpr std::int32_t kPositionMaxLine = 1000000;
constexpr std::int32_t kPositionFrames = 600;
constexpr float kPositionFrameTime = 1.0f / 60.0f;

int runPositionDocument(const Arguments& args)
{
    std::string file;
    std::int32_t page = 0;
    std::int32_t line = 0;
    if (args.size() != 7) {
        return kExitUsage;
    }
    for (std::size_t at = 1; at + 1 < args.size(); at += 2) {
        const std::string& value = args[at + 1];
        if (args[at] == "--file") {
            file = value;
        } else if (args[at] == "--page") {
            if (!parseInt32(value, 0, kPositionMaxLine, page)) return kExitUsage;
        } else if (args[at] == "--line") {
            if (!parseInt32(value, 0, kPositionMaxLine, line)) return kExitUsage;
        } else {
            return kExitUsage;
        }
    }
    attachStderrSink();
    const GameDataRootsScope roots;
    auto scenario = std::make_shared<KagScenario>(file.c_str(), KagScenario::kNoStartLine, nullptr);
    scenario->onLoaded((std::string(static_cast<std::size_t>(line), '\n') + "text\n").c_str());
    scenario->setReadPosition(page, line, false);
    Kag::setRunningScenario(scenario);
    json_t* document = KAGSaveLoad::makeScriptJson();
    std::printf("%s\n", KAGSaveLoad::formatScriptJson(document).c_str());
    json_decref(document);
    Kag::setRunningScenario(nullptr);
    return kExitOk;
}

int runPositionLabel(const Arguments& args)
{
    const bool dated = args.size() == 6 && args[1] == "--date";
    if (args.size() != (dated ? 6u : 5u)) {
        return kExitUsage;
    }
    std::int32_t numbers[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!parseInt32(args[args.size() - 4 + i], -1000000, 1000000, numbers[i])) {
            return kExitUsage;
        }
    }
    std::printf("%s\n", KAGSaveLoad::positionLabel(numbers[0], numbers[1], numbers[2], numbers[3], dated).c_str());
    return kExitOk;
}

// The backlog the story's history keeps while the story plays; a load
// clears it.
struct StoryBacklog {
    StoryBacklog() { mirel::app::fw::backlog::BacklogManager::create(); }
    ~StoryBacklog() { mirel::app::fw::backlog::BacklogManager::destroy(); }
    StoryBacklog(const StoryBacklog&) = delete;
    StoryBacklog& operator=(const StoryBacklog&) = delete;
};

// The story frame's start from a loaded save: the position restored, then
// one update a frame until the jump has landed.

int restorePositionAndPlay(const std::string& text, Loader& loader)
{
    const GameDataRootsScope roots;
    const StoryBacklog backlog;
    Kag::initialize(mirel::app::frame::story::storyKagHost());
    mirel::app::gamedata::cmn::GameDataRoot::instance()->context.kagsavedata = text;
    if (!KAGSaveLoad::load()) {
        Kag::terminate();
        std::printf("no position\n");
        return kExitFailed;
    }
    std::string landed;
    Kag::jumpRequest()->onFinished = [&landed](bool) {
        const std::shared_ptr<KagScenario> scenario = Kag::runningScenario();
        const auto* span = scenario != nullptr ? scenario->currentSpan() : nullptr;
        if (scenario != nullptr && span != nullptr) {
            landed = scenario->ksname() + " line " + std::to_string(span->line());
        }
    };
    int result = kExitOk;
    for (std::int32_t frame = 0; frame < kPositionFrames && Kag::jumpRequest() != nullptr; ++frame) {
        if (!dvtool::waitForLoader([&loader] { return !loader.hasPendingWork(); })) {
            result = failure("the loader did not finish its work within 30 s");
            break;
        }
        loader.update(kPositionFrameTime);
        if (Kag::update(kPositionFrameTime) != 0) {
            break;
        }
    }
    Kag::terminate();
    if (result == kExitOk && landed.empty()) {
        result = failure("the jump did not land");
    }
    if (result == kExitOk) {
        std::printf("landed %s\n", landed.c_str());
    }
    return result;
}

int runPositionLoad(const Arguments& args)
{
    const Arguments options(args.begin() + 1, args.end());
    DataFolderOptions data;
    std::size_t next = 0;
    if (!readDataFolderOptions(options, data, next) || next + 1 != options.size()) {
        return kExitUsage;
    }
    attachStderrSink();
    applyDataFolderOptions(data);
    return runWithLoader(data.dataDirectory,
                         [&](Loader& loader) { return restorePositionAndPlay(options[next], loader); });
}

} // namespace

std::optional<int> runKagPositionCommand(const Arguments& args)
{
    if (args.empty()) {
        return std::nullopt;
    }
    if (args[0] == "position") {
        return runPositionDocument(args);
    }
    if (args[0] == "label") {
        return runPositionLabel(args);
    }
    if (args[0] == "load") {
        return runPositionLoad(args);
    }
    return std::nullopt;
}

} // namespace dvtool
