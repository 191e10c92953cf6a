// One "simple" mesh draw through ComponentMesh::draw and the effect pass on
// the null GL backend (recording off), against BM_MeshDrawBaseline: the
// minimal renderer (MinimalRenderer.h) making the same draw, in the same
// run. The target is at most 1.5 x the baseline: BM_MeshDrawSimple reports
// it as x_baseline, measured side by side after its timed loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "MinimalRenderer.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"

namespace {

namespace krkrz = mirel::app::krkrz;

// The mesh, its target and the shader table, on the null backend with
// calls not recorded; everything put back afterwards.
class MeshScene {
public:
    MeshScene()
    {
        krkrz::GlBackend::install(nullptr);
        gl().reset();
        gl().setRecordCalls(false);
        krkrz::Renderer::setDrawTrace(false);
        krkrz::RendererGLSL::loadShaderTable();
        krkrz::Renderer::setWindowSize(800, 600);
        target_ = std::make_unique<krkrz::FramebufferObject>(800, 600);
        target_->bind();
        const std::vector<std::uint8_t> pixels(std::size_t{64} * 64 * 4, 0x7F);
        mesh_ = std::make_unique<krkrz::ComponentMesh>(0);
        mesh_->setTexture(krkrz::ComponentTexture::CreateTextureRO(0, 64, 64, pixels.data(), 1.0f, "bench", 0), 0);
        mesh_->buildCenteredQuad(0xFFFFFFFFu, 0, false);
    }
    ~MeshScene()
    {
        mesh_.reset();
        target_->unbind();
        target_.reset();
        krkrz::RendererGLSL::destroyShaderTable();
        krkrz::Renderer::setDrawTrace(true);
        gl().setRecordCalls(true);
        gl().reset();
    }
    MeshScene(const MeshScene&) = delete;
    MeshScene& operator=(const MeshScene&) = delete;

    static krkrz::NullGlBackend& gl() { return krkrz::NullGlBackend::instance(); }
    void draw() { mesh_->draw(params_); }
    // The same draw for the baseline: one picture, four vertices.
    dravel::bench::MinimalRenderer baseline() const
    {
        return {krkrz::RendererGLSL::getProgram("simplencm")->m_Program,
                {{{mesh_->textureAt(0)->textureName(), 0}, 4}}};
    }

private:
    std::unique_ptr<krkrz::FramebufferObject> target_;
    std::unique_ptr<krkrz::ComponentMesh> mesh_;
    krkrz::MeshDrawParams params_;
};

void BM_MeshDrawSimple(benchmark::State& state)
{
    MeshScene scene;
    for (auto _ : state) {
        scene.draw();
        benchmark::ClobberMemory();
    }
    dravel::bench::MinimalRenderer baseline = scene.baseline();
    state.counters["x_baseline"] = dravel::bench::timeRatio(
        1000, [&scene] { scene.draw(); }, [&baseline] { baseline.runPass(); });
}
BENCHMARK(BM_MeshDrawSimple);

void BM_MeshDrawBaseline(benchmark::State& state)
{
    MeshScene scene;
    dravel::bench::MinimalRenderer baseline = scene.baseline();
    for (auto _ : state) {
        baseline.runPass();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MeshDrawBaseline);

} // namespace
