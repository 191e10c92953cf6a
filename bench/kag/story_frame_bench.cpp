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
// its batch. The target is at most 1.5 x the queue: BM_StoryFrame reports
// it as x_queue, measured side by side after its timed loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KagBenchStage.h"
#include "KagBenchStoryScene.h"
#include "NullBatchTarget.h"
#include "game/app/krkrz/text/FreeTypeFontMesh.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagPlay.h"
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

using dravel::bench::NullBatchTarget;

// The baseline's work for one frame: the vertices of each draw queued and
// flushed by a blend change.
class QueueFrame {
public:
    explicit QueueFrame(const std::vector<std::int32_t>& draws)
        : draws_(draws), queue_(std::make_unique<orlet::dw::OlDwQueue>(target_))
    {
        std::int32_t most = 0;
        for (const std::int32_t count : draws_) {
            most = std::max(most, count);
        }
        vertices_.resize(static_cast<std::size_t>(most));
        orlet::dw::OlTexture::wrapGlTexture(texture_, 77, kPictureSide, kPictureSide);
    }
    ~QueueFrame() { queue_->reset(); }
    QueueFrame(const QueueFrame&) = delete;
    QueueFrame& operator=(const QueueFrame&) = delete;

    void run()
    {
        for (const std::int32_t count : draws_) {
            queue_->addTriangleStrip(vertices_.data(), count, texture_.get());
            blend_ = 3 - blend_; // every change flushes: one draw each
            queue_->setBlendMode(blend_);
        }
    }

private:
    const std::vector<std::int32_t>& draws_;
    NullBatchTarget target_;
    std::unique_ptr<orlet::dw::OlDwQueue> queue_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture_;
    std::vector<orlet::dw::OlDwVertex> vertices_;
    int blend_ = 1;
};

using BenchClock = std::chrono::steady_clock;

template <typename Work>
double secondsOf(int repeats, Work&& work)
{
    const auto start = BenchClock::now();
    for (int n = 0; n < repeats; ++n) {
        work();
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(BenchClock::now() - start).count();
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
    // The frame and the queue side by side for the ratio, in turns of ten
    // frames each: the fastest turn of each, as other work on the machine
    // only ever adds time.
    constexpr int kTurns = 11;
    constexpr int kFramesPerTurn = 10;
    QueueFrame queue(frame.draws);
    double frameSeconds = 1e9;
    double queueSeconds = 1e9;
    for (int i = 0; i < kTurns; ++i) {
        frameSeconds = std::min(frameSeconds, secondsOf(kFramesPerTurn, runFrame));
        queueSeconds = std::min(queueSeconds, secondsOf(kFramesPerTurn, [&queue] { queue.run(); }));
    }
    krkrz::Renderer::setDrawTrace(true);
    gl.setRecordCalls(true);
    state.counters["draws"] = static_cast<double>(frame.draws.size());
    state.counters["x_queue"] = frameSeconds / queueSeconds;
}
BENCHMARK(BM_StoryFrame);

void BM_StoryFrameQueueBaseline(benchmark::State& state)
{
    const std::vector<std::int32_t>& draws = benchFrame().draws;
    QueueFrame queue(draws);
    for (auto _ : state) {
        queue.run();
        benchmark::ClobberMemory();
    }
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_StoryFrameQueueBaseline);

} // namespace
