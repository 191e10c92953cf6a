// The draw pass of a widget with 500 image nodes of one texture and equal
// colours, into the draw queue with a batch target that only counts (no GL
// is timed), against queuing the same 500 four-vertex strips prebuilt. The
// pass runs every frame; its per-node work (matrix, colour, blend, clip and
// source choice) should cost at most ten times the bare queuing.
//
// The nodes draw a run-time texture: an asset's texture needs a GL upload,
// and past the source choice both paths queue the same textured quad.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../../tvngui/src/draw/GuiDrawTarget.h"
#include "orlet/OlDwDrawEnv.h"
#include "orlet/OlDwQueue.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiWidget.h"
#include "../../tvngui/src/node/ImageNode.h"

namespace {

constexpr int kNodes = 500;
constexpr int kStripVertices = 4;
// A name no GL call sees: the counting target never binds it.
constexpr unsigned kFakeTextureName = 77;

class CountingTarget : public orlet::dw::OlDwBatchTarget {
public:
    int maxTextureCount() const override { return 32; }
    void draw(const orlet::dw::OlDwBatch& batch) override
    {
        ++batches;
        vertices += batch.vertexCount;
    }

    long batches = 0;
    long vertices = 0;
};

struct TerminateBenchManager {
    void operator()(tvn::gui::GuiManager* manager) const { manager->terminate(); }
};

// A queue on the counting target in place of the process-wide one.
struct CountingQueue {
    CountingTarget target;
    orlet::dw::OlDwQueue queue{target};
    orlet::dw::OlDrawEnv env;
    tvn::gui::detail::ScopedGuiDrawTarget scope{queue, env};
};

orlet::dw::OlRefPtr<orlet::dw::OlTexture> atlasTexture()
{
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::wrapGlTexture(texture, kFakeTextureName, 256, 256);
    return texture;
}

// The widget goes before its manager.
struct ImageNodeWidget {
    std::unique_ptr<tvn::gui::GuiManager, TerminateBenchManager> manager{new tvn::gui::GuiManager()};
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget{new tvn::gui::GuiWidget(orlet::OlQID("bench"), "bench")};
    std::unique_ptr<tvn::gui::GuiNode> root;

    explicit ImageNodeWidget(const orlet::dw::OlRefPtr<orlet::dw::OlTexture>& texture)
    {
        manager->initialize(0);
        manager->setScreenSize(1280, 720, 0, 0);
        widget->setManager(manager.get());
        root = std::make_unique<tvn::gui::GuiNode>(widget.get(), nullptr);
        for (int i = 0; i < kNodes; ++i) {
            auto* node = new tvn::gui::ImageNode(widget.get(), root.get());
            node->setPosition(static_cast<float>(i % 25) * 48.0f, static_cast<float>(i / 25) * 32.0f);
            node->setSize(40.0f, 30.0f);
            node->setTexture(texture, 32, 32);
            root->appendChild(node, true);
        }
        root->updateRecursive(0.0f, false);
    }
};

void BM_ImageNodeDrawPass(benchmark::State& state)
{
    CountingQueue counting;
    const auto texture = atlasTexture();
    ImageNodeWidget scene(texture);
    for (auto _ : state) {
        scene.root->drawRecursive();
        counting.queue.flushExplicit();
    }
    state.counters["batches_per_frame"] =
        benchmark::Counter(static_cast<double>(counting.target.batches), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ImageNodeDrawPass);

void BM_ImageNodeDrawBareStrips(benchmark::State& state)
{
    CountingQueue counting;
    const auto texture = atlasTexture();
    std::vector<orlet::dw::OlDwVertex> strips(static_cast<std::size_t>(kNodes) * kStripVertices);
    for (int i = 0; i < kNodes; ++i) {
        const float x = static_cast<float>(i % 25) * 48.0f;
        const float y = static_cast<float>(i / 25) * 32.0f;
        orlet::dw::OlDwVertex* v = &strips[static_cast<std::size_t>(i) * kStripVertices];
        const float xs[kStripVertices] = {x, x, x + 40.0f, x + 40.0f};
        const float ys[kStripVertices] = {y + 30.0f, y, y + 30.0f, y};
        for (int k = 0; k < kStripVertices; ++k) {
            v[k] = {xs[k], ys[k], 0.0f, static_cast<float>(k / 2) * 0.125f, static_cast<float>(1 - k % 2) * 0.125f, 255,
                    255,   255,   255};
        }
    }
    for (auto _ : state) {
        for (int i = 0; i < kNodes; ++i) {
            counting.queue.addTriangleStrip(&strips[static_cast<std::size_t>(i) * kStripVertices], kStripVertices,
                                            texture.get());
        }
        counting.queue.flushExplicit();
    }
    state.counters["batches_per_frame"] =
        benchmark::Counter(static_cast<double>(counting.target.batches), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ImageNodeDrawBareStrips);

} // namespace
