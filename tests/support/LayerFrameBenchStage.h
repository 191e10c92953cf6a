#pragma once
// The stage of the layer frame benchmarks (bench/kag/LayerFrame_bench.cpp)
// and the steps they time, kept here so that a test holds them to what a
// benchmark of millions of frames needs: twenty layers of a 512 x 720
// picture side by side on the plain, haze, noise or wave path, on the null
// GL backend with its own record of calls, uniform values and draws turned
// off while the stage lives (nothing reads it there, and it grew by every
// call of every frame: some 1.5 GB a benchmark), and the renderer's draw
// trace, which stays on, emptied at the start of each step.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "UnrecordedGlCalls.h"
#include "game/app/krkrz/base/KagRandom.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayer_local.h"

namespace dravel::bench {

class LayerFrameStage {
public:
    static constexpr int kLayers = 20;
    enum Path : int { kPlain, kHaze, kNoise, kWave };

    explicit LayerFrameStage(int path)
    {
        namespace krkrz = mirel::app::krkrz;
        namespace Kag = mirel::app::krkrz::Kag;
        krkrz::Renderer::setWindowSize(1280, 720);
        krkrz::KagRandom::seed(1);
        Kag::setNow(1);
        for (int i = 0; i < kLayers; ++i) {
            auto layer = std::make_unique<krkrz::KAGLayer>(1, "0");
            layer->setImageTexture(std::make_shared<krkrz::ComponentTexture>("pic", 512, 720), 0, 0);
            layer->setScreenPosition(static_cast<float>(i * 30), layer->screenY());
            switch (path) {
            case kHaze:
                layer->setupWaves(-1, {}, false, 0, false);
                break;
            case kNoise:
                // The noise as the benchmark has always measured it: started,
                // every other setting at its default.
                krkrz::layerLocal(*layer).noisestart_ = 1;
                break;
            case kWave:
                // No tag starts the wave: the stage sets its state directly.
                krkrz::layerLocal(*layer).wavestart_ = 1;
                krkrz::layerLocal(*layer).waveduration_ = 1 << 30;
                krkrz::layerLocal(*layer).waveamplitude_ = 10.0f;
                krkrz::layerLocal(*layer).wavefrequency_ = 4.0f;
                break;
            default:
                break;
            }
            layers_.push_back(std::move(layer));
        }
    }
    ~LayerFrameStage()
    {
        mirel::app::krkrz::Renderer::clearDrawLog();
        mirel::app::krkrz::Kag::setNow(0);
    }
    LayerFrameStage(const LayerFrameStage&) = delete;
    LayerFrameStage& operator=(const LayerFrameStage&) = delete;

    const std::vector<std::unique_ptr<mirel::app::krkrz::KAGLayer>>& layers() const { return layers_; }

    // BM_LayerFrame's step: one frame 16 ms after the last, every layer
    // updated and drawn (`KAGLayer::updateFrame`(true)); `sink` takes what
    // each update answers.
    template <typename Sink>
    void frame(Sink&& sink)
    {
        mirel::app::krkrz::Kag::setNow(now_);
        now_ += 16;
        mirel::app::krkrz::Renderer::clearDrawLog();
        for (const auto& layer : layers_) {
            sink(layer->updateFrame(true));
        }
    }

    // BM_BareSubmit's step: the layers' meshes handed to the renderer
    // directly with the "simple" shader and each layer's colour matrix and
    // position, as the plain path draws them (takeBareSubmit first).
    void bareSubmit()
    {
        mirel::app::krkrz::Renderer::clearDrawLog();
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            for (const auto& mesh : layers_[i]->meshes()) {
                mesh->shaderName = "simple";
                mesh->setColorMatrix(matrices_[i].data());
                mesh->draw(params_[i]);
            }
        }
    }
    // What bareSubmit hands over: each layer's draw origin, colour and
    // colour matrix at time 1, taken before the timed loop.
    void takeBareSubmit()
    {
        params_.clear();
        matrices_.clear();
        for (const auto& layer : layers_) {
            mirel::app::krkrz::MeshDrawParams p;
            p.hasPosition = true;
            p.position = layer->computeDrawOrigin({layer->screenX(), layer->screenY(), layer->z()});
            p.color = layer->color();
            params_.push_back(p);
            matrices_.push_back(layer->currentColorMatrix(1));
        }
    }

private:
    UnrecordedGlCalls unrecorded_;
    std::vector<std::unique_ptr<mirel::app::krkrz::KAGLayer>> layers_;
    std::int32_t now_ = 16;
    std::vector<mirel::app::krkrz::MeshDrawParams> params_;
    std::vector<mirel::app::krkrz::ColorMatrix> matrices_;
};

} // namespace dravel::bench
