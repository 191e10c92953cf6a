// One game pass (Kag::DrawGameLayer) over 20 picture layers on the null GL
// backend (calls not recorded), against BM_StagePassBaseline: the minimal
// renderer (MinimalRenderer.h) making the draws the pass makes (taken from
// the null backend's record of one pass), in the same run. Targets: at most
// 1.5 x the baseline's time (x_baseline, measured side by side after the
// timed loop) and at most 1.3 x its backend calls (x_calls, counted).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "KagBenchStage.h"
#include "MinimalRenderer.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"

namespace {

namespace krkrz = mirel::app::krkrz;

// The module started once for the process with 20 picture layers on the
// stage, and the draws of one pass.
const std::vector<dravel::bench::BaselineDraw>& benchStage()
{
    static const std::vector<dravel::bench::BaselineDraw> draws = [] {
        dravel::bench::startBenchStage();
        krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
        dravel::bench::resetBackendRecord();
        krkrz::Kag::DrawGameLayer();
        std::vector<dravel::bench::BaselineDraw> recorded = dravel::bench::recordedDraws(gl);
        dravel::bench::resetBackendRecord();
        return recorded;
    }();
    return draws;
}

dravel::bench::MinimalRenderer stageBaseline()
{
    // The stage first: it loads the shader table the program comes from,
    // and a run of the baseline alone has nothing loaded before it.
    const std::vector<dravel::bench::BaselineDraw>& draws = benchStage();
    return {krkrz::RendererGLSL::getProgram("simplencm")->m_Program, draws};
}

void BM_StagePassDrawGameLayer(benchmark::State& state)
{
    const std::size_t draws = benchStage().size();
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    gl.setRecordCalls(false);
    krkrz::Renderer::setDrawTrace(false);
    for (auto _ : state) {
        krkrz::Kag::DrawGameLayer();
        benchmark::ClobberMemory();
    }
    dravel::bench::MinimalRenderer baseline = stageBaseline();
    baseline.runPass(); // what a previous pass would have bound
    const auto pass = [] { krkrz::Kag::DrawGameLayer(); };
    const auto baselinePass = [&baseline] { baseline.runPass(); };
    const std::size_t calls = dravel::bench::backendCallsOf(pass);
    const std::size_t baselineCalls = dravel::bench::backendCallsOf(baselinePass);
    state.counters["x_baseline"] = dravel::bench::timeRatio(100, pass, baselinePass);
    krkrz::Renderer::setDrawTrace(true);
    gl.setRecordCalls(true);
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["calls"] = static_cast<double>(calls);
    state.counters["baseline_calls"] = static_cast<double>(baselineCalls);
    state.counters["x_calls"] = static_cast<double>(calls) / static_cast<double>(baselineCalls);
}
BENCHMARK(BM_StagePassDrawGameLayer);

void BM_StagePassBaseline(benchmark::State& state)
{
    dravel::bench::MinimalRenderer baseline = stageBaseline();
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    gl.setRecordCalls(false);
    for (auto _ : state) {
        baseline.runPass();
        benchmark::ClobberMemory();
    }
    gl.setRecordCalls(true);
    state.counters["draws"] = static_cast<double>(benchStage().size());
}
BENCHMARK(BM_StagePassBaseline);

} // namespace
