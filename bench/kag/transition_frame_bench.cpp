// One game pass (Kag::DrawGameLayer) over 20 picture layers, all held by a
// stage transition, on the null GL backend (calls not recorded): during a
// crossfade, a rule transition, a wave and a scroll (the argument, 0 to 3).
// Each against BM_TransitionBaseline with the same argument: the minimal
// renderer (MinimalRenderer.h) making the draws that pass makes (taken from
// the null backend's record of one pass), in the same run. The target is at
// most 1.5 x the baseline: each pass reports it as x_baseline, measured side
// by side after its timed loop.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "KagBenchStage.h"
#include "MinimalRenderer.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"

namespace {

namespace krkrz = mirel::app::krkrz;

using dravel::bench::kPictureSide;

enum TransitionKind : std::int64_t { kCrossfade, kRule, kWave, kScroll };

// Long enough never to end: the pass does not end transitions, the update
// does, and it is not run here.
constexpr std::int32_t kLongDuration = 1000000;

std::shared_ptr<krkrz::ComponentTexture> benchPicture(const char* name)
{
    const std::vector<std::uint8_t> pixels(std::size_t{kPictureSide} * kPictureSide * 4, 0x7F);
    return krkrz::ComponentTexture::CreateTextureRO(0, kPictureSide, kPictureSide, pixels.data(), 1.0f, name, 0);
}

// The bench stage with every layer held, the front base showing a picture
// and `kind` running half way; returns the GL draws of one pass.
std::vector<dravel::bench::BaselineDraw> prepareTransition(std::int64_t kind)
{
    dravel::bench::startBenchStage();
    const auto manager = krkrz::KAGService::instance().stateManager();
    const auto oldPicture = benchPicture("old");
    const auto newPicture = benchPicture("new");
    manager->foreBase()->setImageTexture(oldPicture, 0, 0);
    for (const auto& layer : manager->layerSet()->layers()) {
        if (layer->kind() == krkrz::kPictureLayerKind && !layer->meshes().empty()) {
            layer->meshes().front()->holdWords = {1, 1};
        }
    }
    krkrz::KagStageState& stage = krkrz::Kag::moduleState().stage;
    const std::int32_t now = krkrz::Kag::now();
    const std::int32_t start = now - kLongDuration / 2;
    switch (kind) {
    case kCrossfade:
        stage.fadeStart = start;
        stage.fadeDuration = kLongDuration;
        break;
    case kRule:
        krkrz::Kag::startRuleTransition(benchPicture("rule"), kLongDuration, 128, false);
        stage.ruleStart = start;
        break;
    case kWave:
        stage.waveStart = start;
        stage.waveDuration = kLongDuration;
        stage.waveColor2 = -1;
        break;
    default:
        stage.scrollStart = start;
        stage.scrollDuration = kLongDuration;
        stage.scrollFrom = oldPicture;
        stage.scrollTo = newPicture;
        break;
    }
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    dravel::bench::resetBackendRecord();
    krkrz::Kag::DrawGameLayer();
    std::vector<dravel::bench::BaselineDraw> draws = dravel::bench::recordedDraws(gl);
    dravel::bench::resetBackendRecord();
    return draws;
}

dravel::bench::MinimalRenderer transitionBaseline(std::vector<dravel::bench::BaselineDraw> draws)
{
    return {krkrz::RendererGLSL::getProgram("simplencm")->m_Program, std::move(draws)};
}

void BM_TransitionPassDrawGameLayer(benchmark::State& state)
{
    const std::vector<dravel::bench::BaselineDraw> draws = prepareTransition(state.range(0));
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    gl.setRecordCalls(false);
    krkrz::Renderer::setDrawTrace(false);
    for (auto _ : state) {
        krkrz::Kag::DrawGameLayer();
        benchmark::ClobberMemory();
    }
    dravel::bench::MinimalRenderer baseline = transitionBaseline(draws);
    state.counters["x_baseline"] = dravel::bench::timeRatio(
        100, [] { krkrz::Kag::DrawGameLayer(); }, [&baseline] { baseline.runPass(); });
    krkrz::Renderer::setDrawTrace(true);
    gl.setRecordCalls(true);
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_TransitionPassDrawGameLayer)->DenseRange(kCrossfade, kScroll);

void BM_TransitionBaseline(benchmark::State& state)
{
    const std::vector<dravel::bench::BaselineDraw> draws = prepareTransition(state.range(0));
    dravel::bench::MinimalRenderer baseline = transitionBaseline(draws);
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    gl.setRecordCalls(false);
    for (auto _ : state) {
        baseline.runPass();
        benchmark::ClobberMemory();
    }
    gl.setRecordCalls(true);
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_TransitionBaseline)->DenseRange(kCrossfade, kScroll);

} // namespace
