// The story frame's per-frame cost in play: SubFrameStory::onUpdate and
// onDraw (state 3, the message window shown, no menu open) on the null GL
// backend, against the bare engine frame it wraps (Kag::update,
// Kag::DrawGameLayer, Kag::DrawTextLayer) over the story-frame benchmark's
// scene, measured in the same run. The target is at most 1.1 x the bare
// frame, and no allocation of the story's own: the counter "peak_blocks" is
// how far the counting allocator's peak rose over 256 frames (a block taken
// and given back every frame counts once), to be read against the bare
// frame's; "probe_at_peak" 1 says the reading is valid.
#include <benchmark/benchmark.h>

#include <memory>

#include "../kag/KagBenchStoryScene.h"
#include "PeakAllocationProbe.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/vfx/VfxManager.h"

namespace {

namespace krkrz = mirel::app::krkrz;
namespace frame = mirel::app::frame;

constexpr float kStoryFrameSeconds = 1.0f / 60.0f;
constexpr int kPlayState = 3;

// The services the story frame reaches, made once for the run.
struct StoryBenchHost {
    StoryBenchHost() : mainFrame(1280, 720)
    {
        root.reset();
        mirel::app::gamedata::cmn::GameDataRoot::setInstance(&root);
        mirel::app::vfx::VfxManager::create();
        mirel::app::input::GameKeyMap::create(nullptr);
        frame::story::StoryPlayController::createInstance();
        mainFrame.applyResize(1280, 720, 0, 0);
    }
    mirel::app::gamedata::cmn::GameDataRoot root;
    frame::MainFrame mainFrame;
};

StoryBenchHost& host()
{
    static StoryBenchHost made;
    return made;
}

// Lets the text layer and the module settle (first-use caches), then runs
// `frame` `count` times more under the allocation probe.
template <class Frame>
void measure(benchmark::State& state, Frame&& frame)
{
    host();
    dravel::bench::startStoryScene();
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    gl.setRecordCalls(false);
    krkrz::Renderer::setDrawTrace(false);
    for (int i = 0; i < 64; ++i) {
        frame();
    }
    double peakBlocks = 0.0;
    {
        dravel::test::PeakAllocationProbe probe;
        for (int i = 0; i < 256; ++i) {
            frame();
        }
        peakBlocks = static_cast<double>(probe.peakGrowth());
        state.counters["probe_at_peak"] = probe.isAtPeak() ? 1.0 : 0.0;
    }
    state.counters["peak_blocks"] = peakBlocks;
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    krkrz::Renderer::setDrawTrace(true);
    gl.setRecordCalls(true);
}

void BM_StoryUpdateInPlay(benchmark::State& state)
{
    auto story = std::make_unique<frame::story::SubFrameStory>();
    story->setStoryState(kPlayState);
    measure(state, [&story] {
        story->onUpdate(kStoryFrameSeconds);
        story->onDraw();
    });
}
BENCHMARK(BM_StoryUpdateInPlay);

void BM_StoryUpdateBareFrame(benchmark::State& state)
{
    measure(state, [] {
        krkrz::Kag::update(kStoryFrameSeconds);
        krkrz::Kag::DrawGameLayer();
        krkrz::Kag::DrawTextLayer();
    });
}
BENCHMARK(BM_StoryUpdateBareFrame);

} // namespace
