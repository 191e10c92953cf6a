// Twenty layers updated and drawn per frame (`KAGLayer::updateFrame`(true))
// into the recording renderer, on the plain, haze, noise and wave paths,
// against BM_BareSubmit: the same meshes handed to the renderer directly
// with the same shader, colour matrix and position, in the same run. The
// target is the plain path at most 2 x BM_BareSubmit; the others are
// reported.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagRandom.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"

namespace {

using mirel::app::krkrz::KAGLayer;
namespace krkrz = mirel::app::krkrz;
namespace Kag = mirel::app::krkrz::Kag;

constexpr int kLayers = 20;
enum Path : int { kPlain, kHaze, kNoise, kWave };

std::vector<std::unique_ptr<KAGLayer>> makeStage(int path)
{
    krkrz::Renderer::setWindowSize(1280, 720);
    krkrz::KagRandom::seed(1);
    Kag::setNow(1);
    std::vector<std::unique_ptr<KAGLayer>> layers;
    for (int i = 0; i < kLayers; ++i) {
        auto layer = std::make_unique<KAGLayer>(1, "0");
        layer->setImageTexture(std::make_shared<krkrz::ComponentTexture>("pic", 512, 720), 0, 0);
        layer->setScreenPosition(static_cast<float>(i * 30), layer->screenY());
        switch (path) {
        case kHaze:
            layer->setupWaves(-1, {}, false, 0, false);
            break;
        case kNoise:
            // The noise as the benchmark has always measured it: started,
            // every other setting at its default.
            layerLocal(*layer).noisestart_ = 1;
            break;
        case kWave:
            // No tag starts the wave: the bench sets its state directly.
            layerLocal(*layer).wavestart_ = 1;
            layerLocal(*layer).waveduration_ = 1 << 30;
            layerLocal(*layer).waveamplitude_ = 10.0f;
            layerLocal(*layer).wavefrequency_ = 4.0f;
            break;
        default:
            break;
        }
        layers.push_back(std::move(layer));
    }
    return layers;
}

void BM_LayerFrame(benchmark::State& state)
{
    const std::vector<std::unique_ptr<KAGLayer>> layers = makeStage(static_cast<int>(state.range(0)));
    std::int32_t now = 16;
    for (auto _ : state) {
        Kag::setNow(now);
        now += 16;
        krkrz::Renderer::clearDrawLog();
        for (const auto& layer : layers) {
            benchmark::DoNotOptimize(layer->updateFrame(true));
        }
    }
    krkrz::Renderer::clearDrawLog();
    Kag::setNow(0);
}
BENCHMARK(BM_LayerFrame)->ArgName("path")->Arg(kPlain)->Arg(kHaze)->Arg(kNoise)->Arg(kWave);

void BM_BareSubmit(benchmark::State& state)
{
    const std::vector<std::unique_ptr<KAGLayer>> layers = makeStage(kPlain);
    std::vector<krkrz::MeshDrawParams> params;
    std::vector<krkrz::ColorMatrix> matrices;
    for (const auto& layer : layers) {
        krkrz::MeshDrawParams p;
        p.hasPosition = true;
        p.position = layer->computeDrawOrigin({layer->screenX(), layer->screenY(), layer->z()});
        p.color = layer->color();
        params.push_back(p);
        matrices.push_back(layer->currentColorMatrix(1));
    }
    for (auto _ : state) {
        krkrz::Renderer::clearDrawLog();
        for (std::size_t i = 0; i < layers.size(); ++i) {
            for (const auto& mesh : layers[i]->meshes()) {
                mesh->shaderName = "simple";
                mesh->setColorMatrix(matrices[i].data());
                mesh->draw(params[i]);
            }
        }
        benchmark::DoNotOptimize(krkrz::Renderer::drawLog().data());
    }
    krkrz::Renderer::clearDrawLog();
}
BENCHMARK(BM_BareSubmit);

} // namespace
