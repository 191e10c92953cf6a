/*
 * Runs a caller's function on a flowchart menu opened outside the game. The options are sorted
 * into groups, then the configuration, resident tables, progress records and, for the story, a
 * main frame are set up in that order. A GUI manager is stepped until ChartHost reports the
 * chart's layout as opened, and only then does the caller's function run. Much of this state is
 * global, so once set up, a failed opening goes through the same teardown as a successful run.
 */
#include "FlowchartChartRun.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "ConfigSettings.h"
#include "GameDataRootsScope.h"
#include "GuiManagerScope.h"
#include "ResidentTables.h"
#include "dravel/fw/config/DravelConfig.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuFlowchart.h"
#include "hiscore/HiScore.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiBehavior.h"

namespace dvtool {
namespace {

using mirel::app::menu::MenuFlowchart;

constexpr const char* kChartGuiRoot = "data/root/data/tolvan/release/root/resident/gui";
constexpr float kChartOpenFrame = 1.0f / 60.0f;
// At 1/60 s an update this allows 10 s of GUI time; the wait for the worker happens inside a
// single update and has its own limit.
constexpr int kChartOpenUpdates = 600;
constexpr auto kChartWorkerTimeout = std::chrono::seconds(60);

// Hands the chart's layout to the menu as a host frame does: stored and
// walked when loaded, attached (the walk joined) when it opens.
class ChartHost final : public tvn::gui::IGuiBehavior {
public:
    explicit ChartHost(MenuFlowchart& chart) : chart_(chart) {}

    void onLoadedMenu(tvn::gui::GuiMenu* menu) override
    {
        if (isChart(menu)) {
            chart_.storeLayout(menu);
            // The layout must be stored first, since the walk started here works on it.
            chart_.onLoaded();
        }
    }
    void onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t) override
    {
        if (!isChart(menu)) {
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kChartWorkerTimeout;
        // finishWorker answers 0 while the walk is still going, so it is polled until it answers
        // otherwise or the deadline passes.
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
        // The behavior is set for the whole manager, so menus other than the chart's layout are
        // told apart by name and ignored.
        return menu != nullptr && menu->getName() == orlet::OlQID(chart_.layoutName().c_str());
    }

    MenuFlowchart& chart_;
};

} // namespace

// Options and steps may be mixed in any order. For "--start k in --data d", `start` becomes "k",
// `steps` holds "in", and "--data d" is collected for readDataFolderOptions, which accepts its
// options only at the front.
bool readChartRunOptions(const Arguments& args, ChartRunOptions& options)
{
    Arguments folderArgs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool valued =
            word == "--set" || word == "--saw" || word == "--start" || word == "--data" || word == "--language";
        // Checked once here, so the `++i` reads below stay in range. The word after such an option
        // is taken as its value even if it begins with "--".
        if (valued && i + 1 >= args.size()) {
            return false;
        }
        if (word == "--set" || word == "--saw") {
            (word == "--set" ? options.settings : options.saw).push_back(args[++i]);
        } else if (word == "--start") {
            options.start = args[++i];
        } else if (word == "--in-story") {
            options.inStory = true;
        } else if (valued) {
            folderArgs.push_back(word);
            folderArgs.push_back(args[++i]);
        } else if (word.rfind("--", 0) == 0) {
            return false;
        } else {
            options.steps.push_back(word);
        }
    }
    std::size_t next = 0;
    return readDataFolderOptions(folderArgs, options.folder, next) && next == folderArgs.size();
}

int runOnOpenedChart(const ChartRunOptions& options, const Command& usage,
                     const std::function<int(MenuFlowchart&)>& use)
{
    attachStderrSink();
    applyDataFolderOptions(options.folder);
    std::string error;
    if (!loadConfigWithSettings(options.settings, error)) {
        // A malformed setting is a usage error (exit code 2), while text that does not parse is a
        // failure (1). Both return before the tables and game roots are installed.
        return error.rfind("malformed", 0) == 0 ? usageError(usage) : failure(error);
    }
    mirel::app::gamedata::ResidentEpk resident;
    loadResidentTables(resident);
    const GameDataRootsScope roots;
    for (const std::string& title : options.saw) {
        // Needs the scope above, which installs the root that instance() returns.
        mirel::app::gamedata::cmn::GameDataRoot::instance()->system.contextsavemap[title] = "";
    }
    hiscore::clearPendingAchievements();
    mirel::app::menu::MenuApi::initialize();
    // The story's chart reads the game frame's in-story flag.
    std::unique_ptr<mirel::app::frame::MainFrame> game;
    if (options.inStory) {
        game = std::make_unique<mirel::app::frame::MainFrame>(1280, 720);
        game->storyRunning_ = true;
    }
    int result = kExitOk;
    {
        // This block ends before the main frame is reset, so the story's chart is destroyed while
        // the frame still exists. Within it the locals go in reverse order: host, chart, manager,
        // then the node factory.
        const GuiNodeFactoryScope factory;
        const std::filesystem::path data = std::filesystem::absolute(options.folder.dataDirectory);
        const std::string root = (data / kChartGuiRoot).lexically_normal().string();
        const GuiManagerPtr gui = makeRootedGuiManager(root);
        // The game's layers, as the main frame reads them.
        gui->setRootPath(root, "_cm");
        std::unique_ptr<MenuFlowchart> chart = options.inStory
                                                   ? std::make_unique<mirel::app::menu::MenuFlowchartStory>()
                                                   : std::make_unique<MenuFlowchart>();
        ChartHost host(*chart);
        gui->setBehavior(&host);
        const std::string layout = chart->layoutName();
        if (!gui->getTransitionManager()->pushOpen(gui->makeQID(layout.c_str()), 0, 0.0f)) {
            result = failure("no layout \"" + layout + "\" under " + root);
        }
        // A failed pushOpen has already set `result`, so the loop is skipped and control falls
        // through to the teardown.
        for (int update = 0; result == kExitOk && !host.opened && update < kChartOpenUpdates; ++update) {
            gui->update(kChartOpenFrame);
        }
        if (result == kExitOk && !host.opened) {
            result = failure("the flowchart did not open");
        } else if (result == kExitOk) {
            result = use(*chart);
        }
        // The chart lets go of the layout before the manager unloads it.
        chart->onTerm();
        chart->releaseLayout();
        // The manager outlives `host`, so its pointer to the host is cleared first.
        gui->setBehavior(nullptr);
        gui->unloadMenu(gui->makeQID(layout.c_str()));
    }
    game.reset();
    hiscore::clearPendingAchievements();
    mirel::app::menu::MenuApi::initialize();
    // Clears the global pointer before the local `resident` goes out of scope.
    mirel::app::gamedata::ResidentEpk::setInstance(nullptr);
    dravel::fw::util::DravelConfig::unload();
    dravel::fw::util::DravelConfig::setAppSectionName("");
    std::fflush(stdout);
    return result;
}

} // namespace dvtool
