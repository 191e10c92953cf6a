// Matching a 64-character GUI name against the name patterns of the sample
// game's view definitions, against a plain string compare of the same names
// in the same run: the pattern matcher should cost no more than twice the
// compare.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dravel/fw/diagram/RegexCache.h"
#include "dravel/fw/view/ConfigData.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/NamePattern.h"

namespace {

namespace view = dravel::fw::view;

constexpr std::size_t kNameLength = 64;

// Every view, frame and layer name of the sample's definitions: each one is
// matched as a pattern where the views meet GUI menus and layers.
std::vector<std::string> sampleNames()
{
    std::vector<std::string> names;
    for (const char* file :
         {"/data/root/data/tolvan/release/root/resident/tvnview.xml", "/data/root/system/dravel.tvnview.xml"}) {
        std::ifstream in(std::string(DRAVEL_SAMPLE_FILES_DIR) + file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        dravel::fw::diagram::RegexCache regexCache;
        const auto config = view::ConfigData::read(regexCache, text.data(), text.size());
        if (config == nullptr) continue;
        if (config->tree() != nullptr) {
            for (const auto& node : config->tree()->nodes()) names.emplace_back(node->label());
        }
        for (const auto& [detailName, detail] : config->details()) {
            for (const auto& [id, frame] : detail->frames()) names.push_back(frame->name());
            for (const auto& [id, layer] : detail->layers()) names.push_back(layer->name());
        }
    }
    return names;
}

// A GUI name of 64 characters that begins like the first sample name.
std::string longName(const std::vector<std::string>& names)
{
    std::string name = names.empty() ? std::string() : names.front();
    name.resize(kNameLength, '_');
    return name;
}

void NamePatternMatchSampleNames(benchmark::State& state)
{
    const std::vector<std::string> names = sampleNames();
    const view::Frame owner;
    std::vector<view::NamePattern> patterns(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) patterns[i].compile(owner, names[i]);
    const std::string name = longName(names);
    for (auto _ : state) {
        for (const view::NamePattern& pattern : patterns) benchmark::DoNotOptimize(pattern.matches(name));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(patterns.size()));
}
BENCHMARK(NamePatternMatchSampleNames);

void PlainCompareSampleNames(benchmark::State& state)
{
    const std::vector<std::string> names = sampleNames();
    const std::string name = longName(names);
    for (auto _ : state) {
        for (const std::string& plain : names) benchmark::DoNotOptimize(name == plain);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(names.size()));
}
BENCHMARK(PlainCompareSampleNames);

} // namespace
