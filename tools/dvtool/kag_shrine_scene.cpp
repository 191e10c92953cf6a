// dvtool kag shrine scene --data DIR [--seconds S] [--end]: the root frame's
// shrine scene (13) without a window, on a player data folder with fresh
// progress. The scene is entered as the title enters it (960 layout), the
// root frame stepped by 1/60 s with the loader's work done between frames,
// until the shrine has played S seconds (default 3); then "buttons
// STORAGE..." (the shrine buttons shown, top to bottom) and "money N" (the
// shrine record's). With --end the timeline recorder then asks for the
// scene's end, as it does between two capture files; once the scene has
// been torn down "terminated" and "next scene N layout 720|960" follow. The
// log goes to stderr.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "GuiManagerScope.h"
#include "LoaderWait.h"
#include "NumberArgs.h"
#include "kag_shrine_scene.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/SceneState.h"
#include "game/app/frame/minigame/SubFrameJinja.h"
#include "game/app/gamedata/zym/JinjaInfo.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/loader/Loader.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/tool/TimelineRecorder.h"

namespace dvtool {
namespace {

namespace krkrz = mirel::app::krkrz;
using mirel::app::frame::MainFrame;
using mirel::app::frame::minigame::SubFrameJinja;
using mirel::app::loader::Loader;
using mirel::app::tool::TimelineRecorder;

constexpr float kSceneStep = 1.0f / 60.0f;
constexpr std::int32_t kDefaultSeconds = 3;
constexpr std::int32_t kMaxSeconds = 600;
// A start or teardown that takes longer than this many updates never ends.
constexpr int kMaxWaitUpdates = 6000;
constexpr const char* kShrineGuiRoot = "data/root/data/tolvan/release/root/resident/gui";

// A recorder of two capture files whose pictures are all filtered out: once
// the first file's lines are done it asks the scene to end.
class SceneEndRecorder {
public:
    bool write()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dvtool-recorder-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return false;
        }
        folder_ = pattern;
        const std::string capture = folder_ + "/capture.json";
        const std::string job = folder_ + "/job.json";
        std::ofstream(capture) << R"({"ks_file": "jinja.ks", "tag_entries": [{"tag": {"thumb_line": 1}}]})";
        std::ofstream(job) << R"({"static_thumbname_list": ["none"], "mode": 0, "args": [)"
                           << R"({"input_file": "capture.json", "output_dir": "out0"},)"
                           << R"({"input_file": "capture.json", "output_dir": "out1"}]})";
        recorder_ = std::make_unique<TimelineRecorder>(std::vector<std::string>{"dvtool", "TimelineRecorder", job});
        return recorder_->isRecording();
    }
    // Runs the first file's lines; true once the recorder asks for the end.
    bool requestEnd()
    {
        for (int line = 0; line < kMaxWaitUpdates && recorder_->file() != nullptr &&
                           (recorder_->flags() & TimelineRecorder::kRestartScene) == 0;
             ++line) {
            recorder_->onLineReached(*recorder_->file());
            for (int frame = 0; frame < kMaxWaitUpdates && recorder_->hasFrameCallback(); ++frame) {
                recorder_->runPendingCallback();
            }
        }
        if ((recorder_->flags() & TimelineRecorder::kRestartScene) == 0) {
            return false;
        }
        TimelineRecorder::setInstance(recorder_.get());
        return true;
    }
    ~SceneEndRecorder()
    {
        TimelineRecorder::setInstance(nullptr);
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

private:
    std::string folder_;
    std::unique_ptr<TimelineRecorder> recorder_;
};

// The storages of the visible front-page shrine buttons, top to bottom.
std::string shownButtons()
{
    std::vector<std::shared_ptr<krkrz::KAGLayer>> buttons;
    for (const auto& layer : krkrz::Kag::moduleService().stateManager()->layerSet()->layers()) {
        if (layer != nullptr && layer->name().starts_with("button") && layer->isVisible() && !layer->isBack()) {
            buttons.push_back(layer);
        }
    }
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const auto& a, const auto& b) { return a->screenY() < b->screenY(); });
    std::string line = "buttons";
    for (const auto& button : buttons) {
        line += " " + button->storage();
    }
    return line;
}

SubFrameJinja* shrineOf(MainFrame& frame)
{
    return dynamic_cast<SubFrameJinja*>(frame.child());
}

// Updates until `done` holds; false after kMaxWaitUpdates or when the root
// frame ends.
template <class Done>
bool updateUntil(MainFrame& frame, Loader& loader, Done done)
{
    for (int update = 0; update < kMaxWaitUpdates; ++update) {
        if (done()) {
            return true;
        }
        if (!waitForLoader([&loader] { return !loader.hasPendingWork(); }) || frame.onUpdate(kSceneStep) != 0) {
            return false;
        }
    }
    return done();
}

int playShrine(const std::string& dataDirectory, std::int32_t seconds, bool end, Loader& loader)
{
    const GameDataRootsScope roots;
    const GuiNodeFactoryScope factory;
    const GuiManagerPtr gui = makeRootedGuiManager((std::filesystem::path(dataDirectory) / kShrineGuiRoot).string());
    MainFrame frame(1280, 720);
    frame.guiManager_ = gui.get();
    frame.sysMessageManager_ = mirel::app::sysmessage::SysMessageManager::create(gui.get());
    frame.enterScene(mirel::app::frame::SCENE_SHRINE);

    int result = kExitOk;
    const std::int32_t updates = seconds * 60;
    if (!updateUntil(frame, loader, [&frame, updates] {
            const SubFrameJinja* shrine = shrineOf(frame);
            return shrine != nullptr && shrine->frameCount() >= updates;
        })) {
        result = failure("the shrine did not play " + std::to_string(seconds) + " s");
    } else {
        std::printf("%s\n", shownButtons().c_str());
        const auto* info = mirel::app::gamedata::zym::JinjaInfo::current();
        std::printf("money %d\n", info != nullptr ? info->money_ : -1);
    }
    if (result == kExitOk && end) {
        SceneEndRecorder recorder;
        if (!recorder.write() || !recorder.requestEnd()) {
            result = failure("the recorder did not ask for the end");
        } else if (!updateUntil(frame, loader, [&frame] { return frame.child() == nullptr; })) {
            result = failure("the shrine was not torn down");
        } else {
            std::printf("terminated\n");
            std::printf("next scene %d layout %d\n", frame.sceneState(), frame.layoutMode() == 0 ? 720 : 960);
        }
    }
    frame.sysMessageManager_.reset();
    frame.guiManager_ = nullptr;
    return result;
}

} // namespace

int runKagShrineScene(const Arguments& args)
{
    Arguments folderArgs;
    std::int32_t seconds = kDefaultSeconds;
    bool end = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--end") {
            end = true;
        } else if (args[i] == "--seconds") {
            if (i + 1 >= args.size() || !parseInt32(args[++i], 1, kMaxSeconds, seconds)) {
                return kExitUsage;
            }
        } else {
            folderArgs.push_back(args[i]);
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
    return runWithLoader(dataDirectory,
                         [&](Loader& loader) { return playShrine(dataDirectory, seconds, end, loader); });
}

} // namespace dvtool
