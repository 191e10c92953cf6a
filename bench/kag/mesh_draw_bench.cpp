// One "simple" mesh draw through ComponentMesh::draw and the effect pass on
// the null GL backend (recording off), against BM_DrawQueueFlush: the bare
// draw queue of the GUI over a null batch target submitting the same four
// vertices with a blend change that makes it flush, in the same run. The
// target is at most 1.5 x the queue.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "NullBatchTarget.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"

namespace {

namespace krkrz = mirel::app::krkrz;

void BM_MeshDrawSimple(benchmark::State& state)
{
    krkrz::GlBackend::install(nullptr);
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    gl.reset();
    gl.setRecordCalls(false);
    krkrz::Renderer::setDrawTrace(false);
    krkrz::RendererGLSL::loadShaderTable();
    krkrz::Renderer::setWindowSize(800, 600);
    {
        krkrz::FramebufferObject target(800, 600);
        target.bind();
        const std::vector<std::uint8_t> pixels(std::size_t{64} * 64 * 4, 0x7F);
        krkrz::ComponentMesh mesh(0);
        mesh.setTexture(krkrz::ComponentTexture::CreateTextureRO(0, 64, 64, pixels.data(), 1.0f, "bench", 0), 0);
        mesh.buildCenteredQuad(0xFFFFFFFFu, 0, false);
        const krkrz::MeshDrawParams params;
        for (auto _ : state) {
            mesh.draw(params);
            benchmark::ClobberMemory();
        }
        target.unbind();
    }
    krkrz::RendererGLSL::destroyShaderTable();
    krkrz::Renderer::setDrawTrace(true);
    gl.setRecordCalls(true);
    gl.reset();
}
BENCHMARK(BM_MeshDrawSimple);

using dravel::bench::NullBatchTarget;

void BM_DrawQueueFlush(benchmark::State& state)
{
    NullBatchTarget target;
    auto queue = std::make_unique<orlet::dw::OlDwQueue>(target);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::wrapGlTexture(texture, 77, 64, 64);
    std::array<orlet::dw::OlDwVertex, 4> quad{};
    int blend = 1;
    for (auto _ : state) {
        queue->addTriangleStrip(quad.data(), static_cast<int>(quad.size()), texture.get());
        blend = 3 - blend; // 1, 2, 1, ...: every change flushes the strip
        queue->setBlendMode(blend);
        benchmark::ClobberMemory();
    }
    queue->reset();
}
BENCHMARK(BM_DrawQueueFlush);

} // namespace
