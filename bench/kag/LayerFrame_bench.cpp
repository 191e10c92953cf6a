// Twenty layers updated and drawn per frame (`KAGLayer::updateFrame`(true))
// into the recording renderer, on the plain, haze, noise and wave paths,
// against BM_BareSubmit: the same meshes handed to the renderer directly
// with the same shader, colour matrix and position, in the same run. The
// target is the plain path at most 2 x BM_BareSubmit; the others are
// reported. The stage (tests/support/LayerFrameBenchStage.h) keeps the null
// GL backend's record of calls off for both, as nothing here reads it.
#include <benchmark/benchmark.h>

#include "LayerFrameBenchStage.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace {

using dravel::bench::LayerFrameStage;
namespace krkrz = mirel::app::krkrz;

void BM_LayerFrame(benchmark::State& state)
{
    LayerFrameStage stage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        stage.frame([](const bool changed) { benchmark::DoNotOptimize(changed); });
    }
}
BENCHMARK(BM_LayerFrame)
    ->ArgName("path")
    ->Arg(LayerFrameStage::kPlain)
    ->Arg(LayerFrameStage::kHaze)
    ->Arg(LayerFrameStage::kNoise)
    ->Arg(LayerFrameStage::kWave);

void BM_BareSubmit(benchmark::State& state)
{
    LayerFrameStage stage(LayerFrameStage::kPlain);
    stage.takeBareSubmit();
    for (auto _ : state) {
        stage.bareSubmit();
        benchmark::DoNotOptimize(krkrz::Renderer::drawLog().data());
    }
}
BENCHMARK(BM_BareSubmit);

} // namespace
