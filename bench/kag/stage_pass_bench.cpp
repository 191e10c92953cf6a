// One game pass (Kag::DrawGameLayer) over 20 picture layers on the null GL
// backend (calls not recorded), against BM_StagePassQueueBaseline: the bare
// draw queue of the GUI over a null batch target submitting the same number
// of four-vertex strips, each flushed by a blend change, as the pass issues
// draws (counted from the null backend's record of one pass), in the same
// run. The target is at most 1.5 x the queue.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "NullBatchTarget.h"
#include "game/app/krkrz/KAGLayer.h"
#include "game/app/krkrz/KAGLayerSet.h"
#include "game/app/krkrz/KAGService.h"
#include "game/app/krkrz/KAGStateManager.h"
#include "game/app/krkrz/Kag.h"
#include "game/app/krkrz/KagDraw.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"

namespace {

namespace krkrz = mirel::app::krkrz;

constexpr int kStageLayers = 20;
constexpr std::int32_t kPictureSide = 64;

// The module started once for the process with 20 picture layers on the
// stage; `draws` is what one pass asks of GL.
struct BenchStage {
    std::size_t draws = 0;
};

const BenchStage& benchStage()
{
    static const BenchStage stage = [] {
        krkrz::GlBackend::install(nullptr);
        krkrz::RendererGLSL::loadShaderTable();
        krkrz::Kag::initialize();
        // The module holds fonts and textures that must go before the
        // libraries under them do at exit, as the player's shutdown has it.
        std::atexit([] { krkrz::Kag::terminate(); });
        const auto manager = krkrz::KAGService::instance().stateManager();
        const std::vector<std::uint8_t> pixels(std::size_t{kPictureSide} * kPictureSide * 4, 0x7F);
        for (int i = 0; i < kStageLayers; ++i) {
            const std::string code = std::to_string(i);
            const auto layer = manager->layerSet()->createLayer(nullptr, krkrz::kPictureLayerKind, code.c_str());
            layer->setImageTexture(krkrz::ComponentTexture::CreateTextureRO(0, kPictureSide, kPictureSide,
                                                                            pixels.data(), 1.0f, "bench", 0),
                                   0, 0);
            layer->x_ = static_cast<float>(40 * i);
        }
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

using dravel::bench::NullBatchTarget;

void BM_StagePassQueueBaseline(benchmark::State& state)
{
    const std::size_t draws = benchStage().draws;
    NullBatchTarget target;
    auto queue = std::make_unique<orlet::dw::OlDwQueue>(target);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::wrapGlTexture(texture, 77, kPictureSide, kPictureSide);
    std::array<orlet::dw::OlDwVertex, 4> quad{};
    int blend = 1;
    for (auto _ : state) {
        for (std::size_t i = 0; i < draws; ++i) {
            queue->addTriangleStrip(quad.data(), static_cast<int>(quad.size()), texture.get());
            blend = 3 - blend; // every change flushes the strip: one draw each
            queue->setBlendMode(blend);
        }
        benchmark::ClobberMemory();
    }
    queue->reset();
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_StagePassQueueBaseline);

} // namespace
