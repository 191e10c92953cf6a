// One frame of the falling petals (KagPetalPlugin::update) with 17 petals
// on the fore page of a set of 60 layers, against BM_PetalFindLayerBaseline:
// the 17 bare look-ups by name (KAGLayerSet::findLayer) that frame makes,
// over the same set, in the same run. The target is at most 2 x the
// look-ups. Neither reads the null GL backend's record of calls, which
// the petals' frame changes would grow at every step: it is off for both.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "KagBenchStage.h"
#include "UnrecordedGlCalls.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/KagPetalPlugin.h"

namespace {

namespace krkrz = mirel::app::krkrz;

constexpr std::size_t kSetSize = 60;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The bench stage grown to 60 layers with the petals among them, the
// petals brought to the fore page as a page change would.
std::shared_ptr<krkrz::KagPetalPlugin> preparePetals()
{
    dravel::bench::startBenchStage();
    const std::vector<krkrz::KagPetalKind> kinds(5, krkrz::KagPetalKind{"white", 5, 120});
    auto plugin = std::make_shared<krkrz::KagPetalPlugin>(kinds);
    while (!plugin->loadSources(nullptr)) {
    }
    plugin->spawnPetals();
    const auto& set = *krkrz::KAGService::instance().stateManager()->layerSet();
    for (std::size_t i = set.layers().size(); i < kSetSize; ++i) {
        const std::string code = "x" + std::to_string(i);
        krkrz::KAGService::instance().stateManager()->layerSet()->createLayer(nullptr, krkrz::kPictureLayerKind,
                                                                              code.c_str());
    }
    for (const auto& layer : set.layers()) {
        layer->setBack(false);
    }
    return plugin;
}

void BM_PetalFrameUpdate(benchmark::State& state)
{
    const dravel::bench::UnrecordedGlCalls unrecorded;
    const auto plugin = preparePetals();
    for (auto _ : state) {
        plugin->update(kFrameSeconds);
        benchmark::ClobberMemory();
    }
    state.counters["layers"] =
        static_cast<double>(krkrz::KAGService::instance().stateManager()->layerSet()->layers().size());
}
BENCHMARK(BM_PetalFrameUpdate);

void BM_PetalFindLayerBaseline(benchmark::State& state)
{
    const dravel::bench::UnrecordedGlCalls unrecorded;
    const auto plugin = preparePetals();
    const auto& set = *krkrz::KAGService::instance().stateManager()->layerSet();
    std::vector<std::string> names;
    for (const auto& petal : plugin->petals()) {
        names.push_back(petal->layerName());
    }
    for (auto _ : state) {
        for (const std::string& name : names) {
            benchmark::DoNotOptimize(set.findLayer(name.c_str(), krkrz::kForePage));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PetalFindLayerBaseline);

} // namespace
