// dvtool menu flowchart, flowscene and scenetitle: the flowchart's tables
// and names, and its set-up over a data folder's chart.
//   flowchart tables: the row counts of the five chart tables;
//   flowchart key K: K's numbers, read bit, thumbnail index and fixed pad
//     neighbours ("outside the chart" and exit 1 for a key the records do
//     not hold);
//   flowchart setup --data D [--saw TITLE]... [--set SECTION.KEY=VALUE]...:
//     the chart of D's layout "flowchart" opened over fresh progress that
//     has reached the titles given: "open N locked N links N", and
//     "achievement achievement_0020" when the set-up queued it;
//   flowscene NAME...: each button name's scene number, "-" when none;
//   scenetitle TITLE: "<found> route=R day=D index=I key=K".
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "Command.h"
#include "ConfigSettings.h"
#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "ResidentTables.h"
#include "GuiManagerScope.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/menu/FlowchartKeys.h"
#include "game/app/menu/FlowchartTables.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuFlowchart.h"
#include "game/app/menu/ScenarioUtil.h"
#include "game/app/timeline/FlowSceneOrder.h"
#include "hiscore/HiScore.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiBehavior.h"

namespace dvtool {
namespace {

namespace flowkeys = mirel::app::menu::flowkeys;
namespace flowtables = mirel::app::menu::flowtables;
using mirel::app::gamedata::ResidentEpk;
using mirel::app::menu::MenuFlowchart;

int runFlowchart(const Arguments& args);
int runFlowScene(const Arguments& args);
int runSceneTitle(const Arguments& args);

const Command kFlowchart{"menu flowchart",
                         "tables | key K | setup --data D [--saw TITLE]... [--set SECTION.KEY=VALUE]...",
                         "prints the flowchart's table sizes, a scene key's record place and pad neighbours, or the "
                         "open, locked and shown counts of the chart of D over progress that reached the titles",
                         runFlowchart};
const Command kFlowScene{"menu flowscene", "NAME...",
                         "prints the flowchart's scene number of each button name (\"-\" when none)", runFlowScene};
const Command kSceneTitle{"menu scenetitle", "TITLE",
                          "prints the route, day, index and scene key a scenario title is placed at", runSceneTitle};
const RegisterCommand kRegisterFlowchart(kFlowchart);
const RegisterCommand kRegisterFlowScene(kFlowScene);
const RegisterCommand kRegisterSceneTitle(kSceneTitle);

constexpr const char* kGuiRoot = "data/root/data/tolvan/release/root/resident/gui";
constexpr const char* kAllOpenAchievement = "achievement_0020";
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxUpdates = 600;
constexpr auto kWorkerTimeout = std::chrono::seconds(60);

const char* orNone(const char* text)
{
    return text[0] == '\0' ? "-" : text;
}

int printKey(const std::string& key)
{
    const flowkeys::SceneNumbers scene = flowkeys::parseSceneKey(key);
    if (!scene.inChart()) {
        std::printf("outside the chart\n");
        return kExitFailed;
    }
    std::array<const char*, 4> pads = {"", "", "", ""};
    for (const flowtables::PadLinkRow& row : flowtables::FLOW_PAD_LINK_TABLE) {
        if (key == row.scene) {
            pads = row.neighbours;
        }
    }
    const int order = mirel::app::timeline::flowSceneIndex(key);
    std::printf("route %d day %d index %d bit %d order %d up %s down %s left %s right %s\n", scene.route, scene.day,
                scene.index, flowkeys::readBitOf(scene), order < 0 ? 0 : order, orNone(pads[0]), orNone(pads[1]),
                orNone(pads[2]), orNone(pads[3]));
    return kExitOk;
}

// Hands the chart's layout to the menu as a host frame does: stored and
// walked when loaded, attached (the walk joined) when it opens.
class ChartHost final : public tvn::gui::IGuiBehavior {
public:
    explicit ChartHost(MenuFlowchart& chart) : chart_(chart) {}

    void onLoadedMenu(tvn::gui::GuiMenu* menu) override
    {
        if (isChart(menu)) {
            chart_.storeLayout(menu);
            chart_.onLoaded();
        }
    }
    void onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t) override
    {
        if (!isChart(menu)) {
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kWorkerTimeout;
        while (chart_.finishWorker() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        chart_.attachLayout(menu);
        opened = true;
    }

    bool opened = false;

private:
    bool isChart(const tvn::gui::GuiMenu* menu) const
    {
        return menu != nullptr && menu->getName() == orlet::OlQID(chart_.layoutName().c_str());
    }

    MenuFlowchart& chart_;
};

int runSetup(const Arguments& args)
{
    Arguments folderArgs;
    Arguments settings;
    Arguments saw;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--set" || args[i] == "--saw") && i + 1 < args.size()) {
            (args[i] == "--set" ? settings : saw).push_back(args[i + 1]);
            ++i;
        } else {
            folderArgs.push_back(args[i]);
        }
    }
    DataFolderOptions options;
    std::size_t next = 0;
    if (!readDataFolderOptions(folderArgs, options, next) || next != folderArgs.size()) {
        return usageError(kFlowchart);
    }
    attachStderrSink();
    applyDataFolderOptions(options);
    std::string error;
    if (!loadConfigWithSettings(settings, error)) {
        return error.rfind("malformed", 0) == 0 ? usageError(kFlowchart) : failure(error);
    }
    ResidentEpk resident;
    loadResidentTables(resident);
    const GameDataRootsScope roots;
    for (const std::string& title : saw) {
        mirel::app::gamedata::cmn::GameDataRoot::instance()->system.contextsavemap[title] = "";
    }
    hiscore::clearPendingAchievements();
    mirel::app::menu::MenuApi::initialize();
    int result = kExitOk;
    {
        const GuiNodeFactoryScope factory;
        const std::filesystem::path data = std::filesystem::absolute(options.dataDirectory);
        const GuiManagerPtr gui = makeRootedGuiManager((data / kGuiRoot).lexically_normal().string());
        // The game's layers, as the main frame reads them.
        gui->setRootPath((data / kGuiRoot).lexically_normal().string(), "_cm");
        MenuFlowchart chart;
        ChartHost host(chart);
        gui->setBehavior(&host);
        if (!gui->getTransitionManager()->pushOpen(gui->makeQID("flowchart"), 0, 0.0f)) {
            result = failure("no layout \"flowchart\" under " + (data / kGuiRoot).string());
        }
        for (int update = 0; result == kExitOk && !host.opened && update < kMaxUpdates; ++update) {
            gui->update(kFrame);
        }
        if (result == kExitOk && !host.opened) {
            result = failure("the flowchart did not open");
        } else if (result == kExitOk) {
            const MenuFlowchart::SetupCounts& counts = chart.setupCounts();
            std::printf("open %d locked %d links %d\n", counts.open, counts.locked, counts.links);
            for (const std::string& queued : hiscore::pendingAchievements()) {
                if (queued == kAllOpenAchievement) {
                    std::printf("achievement %s\n", queued.c_str());
                }
            }
        }
        chart.onTerm();
        chart.releaseLayout();
        gui->setBehavior(nullptr);
        gui->unloadMenu(gui->makeQID("flowchart"));
    }
    hiscore::clearPendingAchievements();
    mirel::app::menu::MenuApi::initialize();
    ResidentEpk::setInstance(nullptr);
    dravel::fw::util::DravelConfig::unload();
    dravel::fw::util::DravelConfig::setAppSectionName("");
    std::fflush(stdout);
    return result;
}

int runFlowchart(const Arguments& args)
{
    if (args.size() == 1 && args[0] == "tables") {
        std::printf("links %zu branches %zu scenes %zu pad %zu dayoffset %zu\n", flowtables::FLOW_LINK_TABLE.size(),
                    flowtables::FLOW_BRANCH_TABLE.size(), mirel::app::timeline::FLOW_SCENE_ORDER.size(),
                    flowtables::FLOW_PAD_LINK_TABLE.size(), flowtables::FLOW_DAY_OFFSET_TABLE.size());
        return kExitOk;
    }
    if (args.size() == 2 && args[0] == "key") {
        return printKey(args[1]);
    }
    if (!args.empty() && args[0] == "setup") {
        return runSetup(Arguments(args.begin() + 1, args.end()));
    }
    return usageError(kFlowchart);
}

int runFlowScene(const Arguments& args)
{
    if (args.empty()) {
        return usageError(kFlowScene);
    }
    for (const std::string& name : args) {
        const std::int32_t number = flowkeys::sceneNumberOfName(name);
        number < 0 ? std::printf("-\n") : std::printf("%d\n", number);
    }
    return kExitOk;
}

int runSceneTitle(const Arguments& args)
{
    if (args.size() != 1) {
        return usageError(kSceneTitle);
    }
    std::string key;
    std::int32_t route = -1;
    std::int32_t day = -1;
    std::int32_t index = -1;
    const bool found = mirel::app::menu::ScenarioUtil::parseScenarioTitle(args[0], key, route, day, index);
    std::printf("%s route=%d day=%d index=%d key=%s\n", found ? "true" : "false", route, day, index, key.c_str());
    return kExitOk;
}

} // namespace
} // namespace dvtool
