#pragma once
// The bare draw queue's baseline target: it takes each batch and does
// nothing with it, so a baseline measures the queue alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <memory>

#include "orlet/OlDwQueue.h"
#include "orlet/OlTexture.h"

namespace dravel::bench {

class NullBatchTarget : public orlet::dw::OlDwBatchTarget {
public:
    int maxTextureCount() const override { return 32; }
    void draw(const orlet::dw::OlDwBatch& batch) override { benchmark::DoNotOptimize(&batch); }
};

// The baseline loop: `draws` four-vertex strips of a `side`-square texture
// a pass, each flushed by a blend change, so each is one draw.
inline void runFlushedQuadBaseline(benchmark::State& state, std::size_t draws, int side)
{
    NullBatchTarget target;
    auto queue = std::make_unique<orlet::dw::OlDwQueue>(target);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::wrapGlTexture(texture, 77, side, side);
    std::array<orlet::dw::OlDwVertex, 4> quad{};
    int blend = 1;
    for (auto _ : state) {
        for (std::size_t i = 0; i < draws; ++i) {
            queue->addTriangleStrip(quad.data(), static_cast<int>(quad.size()), texture.get());
            blend = 3 - blend;
            queue->setBlendMode(blend);
        }
        benchmark::ClobberMemory();
    }
    queue->reset();
    state.counters["draws"] = static_cast<double>(draws);
}

} // namespace dravel::bench
