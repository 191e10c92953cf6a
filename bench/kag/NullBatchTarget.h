#pragma once
// The bare draw queue's baseline target: it takes each batch and does
// nothing with it, so a baseline measures the queue alone.
#include <benchmark/benchmark.h>

#include "orlet/OlDwQueue.h"

namespace dravel::bench {

class NullBatchTarget : public orlet::dw::OlDwBatchTarget {
public:
    int maxTextureCount() const override { return 32; }
    void draw(const orlet::dw::OlDwBatch& batch) override { benchmark::DoNotOptimize(&batch); }
};

} // namespace dravel::bench
