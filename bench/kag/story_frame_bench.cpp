// The engine CPU of one story frame (Kag::update, Kag::DrawGameLayer,
// Kag::DrawTextLayer) on the null GL backend (calls not recorded), over 20
// picture layers and a full text window: three lines of 28 Japanese glyphs,
// completely shown, drawn with every pass (shadow, 32 edge stamps, body,
// mask). Against BM_StoryFrameQueueBaseline: the bare draw queue of the GUI
// over a null batch target submitting the same vertices in the same number
// of draws, each flushed by a blend change, as the frame asks for (counted
// from the null backend's record of one frame), in the same run. Both copy
// every vertex once: the null backend reads each draw's client arrays, as a
// driver does into its upload buffer, and the queue copies each strip into
// its batch. The target is at most 1.5 x the queue.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KagBenchStage.h"
#include "KagBenchStoryScene.h"
#include "NullBatchTarget.h"
#include "game/app/krkrz/FreeTypeFontMesh.h"
#include "game/app/krkrz/KAGTextLayer.h"
#include "game/app/krkrz/Kag.h"
#include "game/app/krkrz/KagDraw.h"
#include "game/app/krkrz/KagPlay.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"

namespace {

namespace krkrz = mirel::app::krkrz;

using dravel::bench::kPictureSide;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// What one frame asks of GL: the vertex count of every draw.
struct BenchFrame {
    std::vector<std::int32_t> draws;
};

void runFrame()
{
    krkrz::Kag::update(kFrameSeconds);
    krkrz::Kag::DrawGameLayer();
    krkrz::Kag::DrawTextLayer();
}

const BenchFrame& benchFrame()
{
    static const BenchFrame frame = [] {
        dravel::bench::startStoryScene();

        krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
        gl.reset();
        runFrame();
        BenchFrame measured;
        for (const auto& draw : gl.draws()) {
            measured.draws.push_back(draw.count);
        }
        gl.reset();
        return measured;
    }();
    return frame;
}

void BM_StoryFrame(benchmark::State& state)
{
    const BenchFrame& frame = benchFrame();
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    gl.setRecordCalls(false);
    krkrz::Renderer::setDrawTrace(false);
    for (auto _ : state) {
        runFrame();
        benchmark::ClobberMemory();
    }
    krkrz::Renderer::setDrawTrace(true);
    gl.setRecordCalls(true);
    state.counters["draws"] = static_cast<double>(frame.draws.size());
}
BENCHMARK(BM_StoryFrame);

using dravel::bench::NullBatchTarget;

void BM_StoryFrameQueueBaseline(benchmark::State& state)
{
    const std::vector<std::int32_t>& draws = benchFrame().draws;
    std::int32_t most = 0;
    for (const std::int32_t count : draws) {
        most = std::max(most, count);
    }
    NullBatchTarget target;
    auto queue = std::make_unique<orlet::dw::OlDwQueue>(target);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::wrapGlTexture(texture, 77, kPictureSide, kPictureSide);
    const std::vector<orlet::dw::OlDwVertex> vertices(static_cast<std::size_t>(most));
    int blend = 1;
    for (auto _ : state) {
        for (const std::int32_t count : draws) {
            queue->addTriangleStrip(vertices.data(), count, texture.get());
            blend = 3 - blend; // every change flushes: one draw each
            queue->setBlendMode(blend);
        }
        benchmark::ClobberMemory();
    }
    queue->reset();
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_StoryFrameQueueBaseline);

} // namespace
