// The flowchart's per-frame cost with the whole chart open: the menu's own
// work of a frame without input (BM_FlowchartIdle: its update, which keeps
// the labels, and the cursor call the host's back-layer draw makes) against
// the GUI's draw pass of the same chart on the null backend, a batch target
// that only counts what reaches it (BM_FlowchartDraw), in the same run. The
// chart is stepped every frame beside its draw: an idle frame should cost at
// most half the draw pass.
//
// A whole frame at rest (BM_FlowchartRestingFrame: that idle work, the GUI's
// node passes and the draw pass) against the same frame while a zoom runs
// (BM_FlowchartZoomFrame: the containers, labels, cursor and every line node
// rescaled, the view scrolled to the current scene): a zoom frame should
// cost at most 1.5 times a resting one.
//
// The chart is the generator's full layout (every day, all 716 scenes)
// under a GUI root of the build, over the built sample's tables, with
// "debug_open_flowchart" on. It is opened once for the run as a host frame
// opens it (the layout walked by the menu's worker when it loads, the
// set-up run once the worker joined and the layout opens) and settled
// before anything is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "../../../tvngui/src/draw/GuiDrawTarget.h"
#include "../../../tvngui/src/node/GuiNodeFactory.h"
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuFlowchart.h"
#include "hiscore/HiScore.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwQueue.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiBehavior.h"

namespace flowchart_bench {

namespace gamedata = mirel::app::gamedata;
using mirel::app::menu::MenuFlowchart;

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int32_t kScreenWidth = 1280;
constexpr std::int32_t kScreenHeight = 720;
constexpr int kMaxOpenFrames = 600;
// Long enough for the open transition and the icons' "in_start" to end.
constexpr int kSettleFrames = 180;
constexpr auto kWorkerTimeout = std::chrono::seconds(60);
constexpr const char* kLayoutName = "flowchart";

// The node factory for the chart's life; it outlives the manager.
struct NodeFactoryScope {
    NodeFactoryScope() { tvn::gui::GuiNodeFactory::createInstance(); }
    ~NodeFactoryScope() { tvn::gui::GuiNodeFactory::releaseInstance(); }
    NodeFactoryScope(const NodeFactoryScope&) = delete;
    NodeFactoryScope& operator=(const NodeFactoryScope&) = delete;
};

struct TerminateManager {
    void operator()(tvn::gui::GuiManager* manager) const { manager->terminate(); }
};

// Where the GUI's batches end: counted, not drawn.
class CountingTarget : public orlet::dw::OlDwBatchTarget {
public:
    int maxTextureCount() const override { return 32; }
    void draw(const orlet::dw::OlDwBatch& batch) override
    {
        ++batches;
        vertices += batch.vertexCount;
    }

    long batches = 0;
    long vertices = 0;
};

// The GUI's draw queue on the counting target, for one benchmark's scope,
// with the states the manager sets before a section's menus draw.
struct NullDrawQueue {
    CountingTarget target;
    orlet::dw::OlDwQueue queue{target};
    orlet::dw::OlDrawEnv env;
    tvn::gui::detail::ScopedGuiDrawTarget scope{queue, env};

    NullDrawQueue()
    {
        constexpr float kOrthoDepth = 2000.0f;
        constexpr int kAlphaBlendMode = 5;
        queue.setBlendMode(kAlphaBlendMode);
        queue.setDepthState(false, false);
        queue.setCullMode(0);
        queue.setTransform(orlet::dw::Matrix44::makeOrtho(0.0f, static_cast<float>(kScreenWidth),
                                                          static_cast<float>(kScreenHeight), 0.0f, -kOrthoDepth,
                                                          kOrthoDepth));
    }
};

// The whole chart, open, made once for the run.
class OpenChart final : public tvn::gui::IGuiBehavior {
public:
    static OpenChart& instance()
    {
        static OpenChart chart;
        return chart;
    }

    // False when the chart did not open with every scene open.
    bool ready() const { return layout_ != nullptr && menu_.setupCounts().allOpen; }
    MenuFlowchart& menu() { return menu_; }
    std::int32_t openScenes() const { return menu_.setupCounts().open; }

    // The menu's own work of a frame without input: its update and the
    // cursor call of the host's back-layer draw.
    void idleFrame()
    {
        menu_.update(kFrame);
        menu_.updateFocusCursor();
    }
    // The GUI's draw of the chart's section, flushed.
    void drawPass(orlet::dw::OlDwQueue& queue)
    {
        layout_->drawSection(layout_->getDrawSection());
        queue.flushExplicit();
    }
    // A GUI frame without a draw (node passes, transitions).
    void guiFrame() { gui_->update(kFrame); }
    // A whole frame as the host runs it: the menu, the GUI, the draw.
    void wholeFrame(orlet::dw::OlDwQueue& queue)
    {
        idleFrame();
        guiFrame();
        drawPass(queue);
    }

    void onLoadedMenu(tvn::gui::GuiMenu* layout) override
    {
        if (isChart(layout)) {
            menu_.storeLayout(layout);
            menu_.onLoaded();
        }
    }
    void onOpenMenu(tvn::gui::GuiMenu* layout, std::int32_t) override
    {
        if (!isChart(layout)) {
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kWorkerTimeout;
        while (menu_.finishWorker() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        menu_.attachLayout(layout);
        menu_.setOpen(true);
        layout_ = layout;
    }

private:
    OpenChart()
    {
        dravel::fw::util::EnginePaths::setDataDirectory(DRAVEL_SAMPLE_DIR);
        for (const std::int32_t set : {1, 0}) {
            while (resident_.LoadEpkAll(set) != gamedata::ResidentEpk::kBatchDone) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        gamedata::ResidentEpk::setInstance(&resident_);
        common_.reset();
        gamedata::cmn::GameDataRoot::setInstance(&common_);
        gamedata::zym::GameDataRoot::setInstance(&product_);
        dravel::fw::util::DravelConfig::setAppSectionName("zym2");
        dravel::fw::util::DravelConfig::load("zym2 {\n    debug_open_flowchart: true\n}\n");
        mirel::app::menu::MenuApi::initialize();

        gui_->initialize(0);
        gui_->setScreenSize(kScreenWidth, kScreenHeight, 0, 0);
        gui_->setRootPath(DRAVEL_FLOWCHART_BENCH_ROOT, "_cm");
        gui_->setBehavior(this);
        if (!gui_->getTransitionManager()->pushOpen(gui_->makeQID(kLayoutName), 0, 0.0f)) {
            return;
        }
        for (int frame = 0; layout_ == nullptr && frame < kMaxOpenFrames; ++frame) {
            guiFrame();
        }
        for (int frame = 0; layout_ != nullptr && frame < kSettleFrames; ++frame) {
            guiFrame();
            idleFrame();
        }
    }

    ~OpenChart() override
    {
        menu_.onTerm();
        menu_.releaseLayout();
        gui_->setBehavior(nullptr);
        gui_->unloadMenu(gui_->makeQID(kLayoutName));
        gui_.reset();
        hiscore::clearPendingAchievements();
        mirel::app::menu::MenuApi::initialize();
        dravel::fw::util::DravelConfig::unload();
        dravel::fw::util::DravelConfig::setAppSectionName("");
        gamedata::zym::GameDataRoot::setInstance(nullptr);
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
        gamedata::ResidentEpk::setInstance(nullptr);
    }

    bool isChart(const tvn::gui::GuiMenu* layout) const
    {
        return layout != nullptr && layout->getName() == orlet::OlQID(kLayoutName);
    }

    gamedata::ResidentEpk resident_;
    gamedata::cmn::GameDataRoot common_;
    gamedata::zym::GameDataRoot product_;
    NodeFactoryScope factory_;
    std::unique_ptr<tvn::gui::GuiManager, TerminateManager> gui_{new tvn::gui::GuiManager()};
    MenuFlowchart menu_;
    tvn::gui::GuiMenu* layout_ = nullptr;
};

// The run's chart, or null with the benchmark skipped when it did not open
// with every scene open.
OpenChart* openChart(benchmark::State& state)
{
    OpenChart& chart = OpenChart::instance();
    if (!chart.ready()) {
        state.SkipWithError("the chart did not open with every scene open");
        return nullptr;
    }
    return &chart;
}

void BM_FlowchartIdle(benchmark::State& state)
{
    OpenChart* const opened = openChart(state);
    if (opened == nullptr) {
        return;
    }
    OpenChart& chart = *opened;
    for (auto _ : state) {
        chart.idleFrame();
    }
    state.counters["open_scenes"] = chart.openScenes();
}
BENCHMARK(BM_FlowchartIdle);

// Times `frame` over the open chart, the GUI's draw going to the counting
// target.
template <typename Frame>
void timeDrawnFrames(benchmark::State& state, Frame frame)
{
    OpenChart* const chart = openChart(state);
    if (chart == nullptr) {
        return;
    }
    NullDrawQueue draw;
    for (auto _ : state) {
        frame(*chart, draw.queue);
    }
    state.counters["open_scenes"] = chart->openScenes();
    state.counters["batches_per_frame"] =
        benchmark::Counter(static_cast<double>(draw.target.batches), benchmark::Counter::kAvgIterations);
    state.counters["vertices_per_frame"] =
        benchmark::Counter(static_cast<double>(draw.target.vertices), benchmark::Counter::kAvgIterations);
}

void BM_FlowchartDraw(benchmark::State& state)
{
    timeDrawnFrames(state, [](OpenChart& chart, orlet::dw::OlDwQueue& queue) { chart.drawPass(queue); });
}
BENCHMARK(BM_FlowchartDraw);

void BM_FlowchartRestingFrame(benchmark::State& state)
{
    timeDrawnFrames(state, [](OpenChart& chart, orlet::dw::OlDwQueue& queue) { chart.wholeFrame(queue); });
}
BENCHMARK(BM_FlowchartRestingFrame);

// Starts a zoom in the sign of `direction`, running whole frames until the
// view's scrolling lets it start; false when it never does.
bool startZoomWhenFree(OpenChart& chart, std::int32_t direction, orlet::dw::OlDwQueue& queue)
{
    constexpr int kMaxWaitFrames = 600;
    for (int frame = 0; frame < kMaxWaitFrames; ++frame) {
        if (chart.menu().startZoom(static_cast<float>(direction)) && chart.menu().zooming()) {
            return true;
        }
        chart.wholeFrame(queue);
    }
    return false;
}

// Runs whole frames until the zoom ends.
void finishZoom(OpenChart& chart, orlet::dw::OlDwQueue& queue)
{
    while (chart.menu().zooming()) {
        chart.wholeFrame(queue);
    }
}

// True when a zoom frame in the sign of `direction` can no longer change the
// scale: the zoom's next frame only ends it.
bool atZoomLimit(const MenuFlowchart& menu, std::int32_t direction)
{
    float next = 0.0f;
    return !MenuFlowchart::zoomStep(menu.chartScale(), direction, kFrame, menu.scales(), next);
}

// The resting frame with a zoom running: the zoom goes in and out between
// the chart's limits for the whole run. The frame that only ends a zoom
// (nothing rescaled) and any wait for the view's scrolling before the zoom
// back starts run untimed, so every timed frame rescales the chart.
void BM_FlowchartZoomFrame(benchmark::State& state)
{
    OpenChart* const opened = openChart(state);
    if (opened == nullptr) {
        return;
    }
    OpenChart& chart = *opened;
    MenuFlowchart& menu = chart.menu();
    NullDrawQueue draw;
    const float restScale = menu.chartScale();
    std::int32_t direction = atZoomLimit(menu, 1) ? -1 : 1;
    if (!startZoomWhenFree(chart, direction, draw.queue)) {
        state.SkipWithError("the zoom did not start");
        return;
    }
    for (auto _ : state) {
        chart.wholeFrame(draw.queue);
        if (atZoomLimit(menu, direction)) {
            state.PauseTiming();
            chart.wholeFrame(draw.queue);
            direction = -direction;
            const bool restarted = startZoomWhenFree(chart, direction, draw.queue);
            state.ResumeTiming();
            if (!restarted) {
                state.SkipWithError("the zoom did not start again");
                break;
            }
        }
    }
    // Back to the resting scale for whatever runs next.
    finishZoom(chart, draw.queue);
    if (menu.chartScale() != restScale &&
        startZoomWhenFree(chart, restScale < menu.chartScale() ? -1 : 1, draw.queue)) {
        finishZoom(chart, draw.queue);
    }
    state.counters["open_scenes"] = chart.openScenes();
    state.counters["line_nodes"] = static_cast<double>(menu.lineNodes().size());
}
BENCHMARK(BM_FlowchartZoomFrame);

} // namespace flowchart_bench
