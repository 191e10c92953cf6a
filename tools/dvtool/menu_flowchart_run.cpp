// dvtool menu flowchart zoom and nav: the chart's zoom steps and the reader's
// moves and answers on a data folder's chart.
//   flowchart zoom --min A --max B --time T --dt D --from S in|out: the
//     chart's scale after each frame of a zoom step begun at S, then "end"
//     (only "end" when the limit is reached already);
//   flowchart nav --data D [--set SECTION.KEY=VALUE]... [--saw TITLE]...
//     [--in-story] --start KEY STEP...: the chart opened, KEY clicked, then
//     each step: up, down, left, right (a pad move: the current scene
//     printed), decide (the current scene decided again: "ask" and the
//     question's text when one opens), yes or no (the question answered:
//     "jump R D I", "flowchartJump 0|1" in the story, "last R D I").
#include <cstdio>
#include <string>

#include "Command.h"
#include "FlowchartChartRun.h"
#include "NumberArgs.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuFlowchart.h"
#include "tvn/gui/GuiNode.h"

namespace dvtool {
namespace {

namespace rootvalues = mirel::app::story::rootvalues;
using mirel::app::menu::MenuFlowchart;

// The usage lines of the two forms of "menu flowchart", which dispatches.
const Command kZoom{"menu flowchart zoom", "--min A --max B --time T --dt D --from S in|out",
                    "prints the flowchart's scale after each frame of a zoom step from S, then \"end\"", nullptr};
const Command kNav{"menu flowchart nav",
                   "--data D [--set SECTION.KEY=VALUE]... [--saw TITLE]... [--in-story] --start KEY "
                   "up|down|left|right|decide|yes|no...",
                   "opens D's flowchart, picks KEY and prints where each pad move, decide and answer leads", nullptr};

constexpr float kNavFrame = 1.0f / 60.0f;
// A zoom ends well before this many frames at any setting worth a look.
constexpr int kMaxZoomFrames = 100000;

} // namespace

int runFlowchartZoom(const Arguments& args)
{
    MenuFlowchart::ScaleSettings scales;
    float dt = 0.0f;
    float from = 0.0f;
    std::int32_t direction = 0;
    // All five values are asked for.
    int given = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        float* value = args[i] == "--min"    ? &scales.chartMin
                       : args[i] == "--max"  ? &scales.chartMax
                       : args[i] == "--time" ? &scales.zoomTime
                       : args[i] == "--dt"   ? &dt
                       : args[i] == "--from" ? &from
                                             : nullptr;
        if (value != nullptr && i + 1 < args.size() && parseFloat(args[i + 1], *value)) {
            ++given;
            ++i;
        } else if (value == nullptr && i + 1 == args.size() && (args[i] == "in" || args[i] == "out")) {
            direction = args[i] == "in" ? 1 : -1;
        } else {
            return usageError(kZoom);
        }
    }
    constexpr int kValues = 5;
    if (given != kValues || direction == 0 || dt <= 0.0f || scales.chartMax < scales.chartMin ||
        scales.zoomTime < 0.0f) {
        return usageError(kZoom);
    }
    scales.chartRange = scales.chartMax - scales.chartMin;
    // As the chart zooms: the limit test first, then a frame at a time.
    float scale = from;
    std::string line;
    if (float next = 0.0f; MenuFlowchart::zoomStep(scale, direction, 0.0f, scales, next)) {
        for (int frame = 0; frame < kMaxZoomFrames && MenuFlowchart::zoomStep(scale, direction, dt, scales, next);
             ++frame) {
            scale = next;
            char text[32];
            std::snprintf(text, sizeof text, "%g ", static_cast<double>(scale));
            line += text;
        }
    }
    std::printf("%send\n", line.c_str());
    return kExitOk;
}

namespace {

void printJump(bool inStory)
{
    const auto& jump = rootvalues::flowJump();
    std::printf("jump %d %d %d\n", jump[0], jump[1], jump[2]);
    if (inStory) {
        std::printf("flowchartJump %d\n", mirel::app::krkrz::StoryFrameState::instance().flowchartJump ? 1 : 0);
    }
    std::printf("last %d %d %d\n", rootvalues::flowLastRoute(), rootvalues::flowLastDay(), rootvalues::flowLastIndex());
}

int runSteps(MenuFlowchart& chart, const ChartRunOptions& options)
{
    tvn::gui::GuiNode* start = chart.findChild(options.start.c_str());
    if (start == nullptr) {
        return failure("no scene " + options.start + " on the chart");
    }
    chart.onButtonSignal(*start, orlet::OlQID());
    static constexpr std::pair<const char*, MenuFlowchart::Direction> kMoves[] = {{"up", MenuFlowchart::kUp},
                                                                                  {"down", MenuFlowchart::kDown},
                                                                                  {"left", MenuFlowchart::kLeft},
                                                                                  {"right", MenuFlowchart::kRight}};
    for (const std::string& step : options.steps) {
        bool moved = false;
        for (const auto& [word, direction] : kMoves) {
            if (step == word) {
                chart.moveFocus(direction, true);
                std::printf("%s\n", chart.currentKey().c_str());
                moved = true;
            }
        }
        if (moved) {
            continue;
        }
        if (step == "decide") {
            if (tvn::gui::GuiNode* current = chart.findChild(chart.currentKey().c_str())) {
                chart.onButtonSignal(*current, orlet::OlQID());
            }
            std::printf(chart.dialogId() >= 0 ? "ask\n" : "no question\n");
        } else if ((step == "yes" || step == "no") && chart.dialogId() >= 0) {
            mirel::app::menu::MenuApi::answer(chart.dialogId(), step == "yes" ? 0 : 1);
            chart.update(kNavFrame);
            if (chart.sceneChosen) {
                printJump(options.inStory);
            } else {
                std::printf("%s\n", chart.currentKey().c_str());
            }
        } else {
            return failure("step " + step + " cannot be taken here");
        }
    }
    return kExitOk;
}

} // namespace

int runFlowchartNav(const Arguments& args)
{
    ChartRunOptions options;
    if (!readChartRunOptions(args, options) || options.start.empty() || options.steps.empty()) {
        return usageError(kNav);
    }
    // The jump and the last pick start empty, as a fresh game data root's.
    return runOnOpenedChart(options, kNav, [&options](MenuFlowchart& chart) {
        mirel::app::krkrz::StoryFrameState::instance().flowchartJump = false;
        return runSteps(chart, options);
    });
}

} // namespace dvtool
