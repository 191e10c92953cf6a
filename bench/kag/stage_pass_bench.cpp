// One game pass (Kag::DrawGameLayer) over 20 picture layers on the null GL
// backend (calls not recorded), against BM_StagePassQueueBaseline: the bare
// draw queue of the GUI over a null batch target submitting the same number
// of four-vertex strips, each flushed by a blend change, as the pass issues
// draws (counted from the null backend's record of one pass), in the same
// run. The target is at most 1.5 x the queue.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "KagBenchStage.h"
#include "NullBatchTarget.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace {

namespace krkrz = mirel::app::krkrz;

using dravel::bench::kPictureSide;

// The module started once for the process with 20 picture layers on the
// stage; `draws` is what one pass asks of GL.
struct BenchStage {
    std::size_t draws = 0;
};

const BenchStage& benchStage()
{
    static const BenchStage stage = [] {
        dravel::bench::startBenchStage();
        krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
        gl.reset();
        krkrz::Kag::DrawGameLayer();
        BenchStage measured;
        measured.draws = gl.draws().size();
        gl.reset();
        return measured;
    }();
    return stage;
}

void BM_StagePassDrawGameLayer(benchmark::State& state)
{
    const BenchStage& stage = benchStage();
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    gl.setRecordCalls(false);
    krkrz::Renderer::setDrawTrace(false);
    for (auto _ : state) {
        krkrz::Kag::DrawGameLayer();
        benchmark::ClobberMemory();
    }
    krkrz::Renderer::setDrawTrace(true);
    gl.setRecordCalls(true);
    state.counters["draws"] = static_cast<double>(stage.draws);
}
BENCHMARK(BM_StagePassDrawGameLayer);

void BM_StagePassQueueBaseline(benchmark::State& state)
{
    const std::size_t draws = benchStage().draws;
    dravel::bench::runFlushedQuadBaseline(state, draws, kPictureSide);
}
BENCHMARK(BM_StagePassQueueBaseline);

} // namespace
