// dvtool menu flowchart, flowscene and scenetitle: the flowchart's tables
// and names, and its set-up over a data folder's chart.
//   flowchart tables: the row counts of the five chart tables;
//   flowchart key K: K's numbers, read bit, thumbnail index and fixed pad
//     neighbours ("outside the chart" and exit 1 for a key the records do
//     not hold);
//   flowchart setup --data D [--saw TITLE]... [--set SECTION.KEY=VALUE]...:
//     the chart of D's layout "flowchart" opened over fresh progress that
//     has reached the titles given: "open N locked N links N", the chart
//     point at the view's top left "view at X Y", and
//     "achievement achievement_0020" when the set-up queued it;
//   flowchart zoom and nav: menu_flowchart_run.cpp;
//   flowscene NAME...: each button name's scene number, "-" when none;
//   scenetitle TITLE: "<found> route=R day=D index=I key=K".
#include <array>
#include <cstdio>
#include <string>

#include "Command.h"
#include "FlowchartChartRun.h"
#include "game/app/menu/FlowchartKeys.h"
#include "game/app/menu/FlowchartTables.h"
#include "game/app/menu/MenuFlowchart.h"
#include "game/app/menu/ScenarioUtil.h"
#include "game/app/timeline/FlowSceneOrder.h"
#include "hiscore/HiScore.h"

namespace dvtool {
namespace {

namespace flowkeys = mirel::app::menu::flowkeys;
namespace flowtables = mirel::app::menu::flowtables;
using mirel::app::menu::MenuFlowchart;

int runFlowchart(const Arguments& args);
int runFlowScene(const Arguments& args);
int runSceneTitle(const Arguments& args);

const Command kFlowchart{
    "menu flowchart",
    "tables | key K | setup --data D [--saw TITLE]... [--set SECTION.KEY=VALUE]... | zoom ... | nav ...",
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

constexpr const char* kAllOpenAchievement = "achievement_0020";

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

int runSetup(const Arguments& args)
{
    ChartRunOptions options;
    if (!readChartRunOptions(args, options) || !options.steps.empty() || !options.start.empty() || options.inStory) {
        return usageError(kFlowchart);
    }
    return runOnOpenedChart(options, kFlowchart, [](MenuFlowchart& chart) {
        const MenuFlowchart::SetupCounts& counts = chart.setupCounts();
        std::printf("open %d locked %d links %d\n", counts.open, counts.locked, counts.links);
        const std::array<float, 4> view = chart.viewRect();
        // Adding 0 prints a chart at its origin as "0", not "-0".
        std::printf("view at %.0f %.0f\n", static_cast<double>(view[0]) + 0.0, static_cast<double>(view[1]) + 0.0);
        for (const std::string& queued : hiscore::pendingAchievements()) {
            if (queued == kAllOpenAchievement) {
                std::printf("achievement %s\n", queued.c_str());
            }
        }
        return kExitOk;
    });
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
    if (!args.empty() && args[0] == "zoom") {
        return runFlowchartZoom(Arguments(args.begin() + 1, args.end()));
    }
    if (!args.empty() && args[0] == "nav") {
        return runFlowchartNav(Arguments(args.begin() + 1, args.end()));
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
