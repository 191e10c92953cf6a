// Compiling generated KAG scripts of 50 KB, 1 MB and 10 MB (mkscript, seed 1)
// against one memchr pass over the same bytes, the floor any line parser
// stands on. BM_KagCompile runs KagScenario::onLoaded (parse and track
// build) and reports:
// - bytes per second; the target is at least 300 MB/s on 10 MB;
// - x_memchr: its time over the memchr pass's on the same script, measured
//   in the same run; the target is at most 7;
// - heap_x: the counting allocator's live bytes held by the compiled
//   scenario over the script size (the text itself excluded); the target is
//   at most 20.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "ScriptGenerator.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "orlet/OlMemory.h"

namespace {

constexpr std::uint64_t kSeed = 1;

const std::string& script(std::size_t size)
{
    static std::map<std::size_t, std::string> scripts;
    auto found = scripts.find(size);
    if (found == scripts.end()) {
        found = scripts.emplace(size, mkscript::generateScript({kSeed, size, false})).first;
    }
    return found->second;
}

struct ScanCounts {
    std::size_t lines[4] = {}; // label, comment, command, text
    std::size_t brackets = 0;
};

// One pass: each line found with memchr('\n'), its kind told by its first
// byte, each '[' in it found with memchr.
ScanCounts memchrScan(const std::string& text)
{
    ScanCounts counts;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* lineEnd = newline ? newline : end;
        switch (*at) {
        case '*':
            ++counts.lines[0];
            break;
        case ';':
            ++counts.lines[1];
            break;
        case '@':
            ++counts.lines[2];
            break;
        default:
            ++counts.lines[3];
            break;
        }
        for (const char* bracket = at; (bracket = static_cast<const char*>(
                                            std::memchr(bracket, '[', static_cast<std::size_t>(lineEnd - bracket))));
             ++bracket) {
            ++counts.brackets;
        }
        at = lineEnd + 1;
    }
    return counts;
}

std::shared_ptr<mirel::app::krkrz::KagScenario> compile(const std::string& text)
{
    auto scenario = std::make_shared<mirel::app::krkrz::KagScenario>("bench.ks", 0, nullptr);
    scenario->onLoaded(text.c_str());
    return scenario;
}

using BenchClock = std::chrono::steady_clock;

double secondsSince(BenchClock::time_point start)
{
    return std::chrono::duration<double>(BenchClock::now() - start).count();
}

void BM_MemchrScan(benchmark::State& state)
{
    const std::string& text = script(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(memchrScan(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_KagCompile(benchmark::State& state)
{
    const std::string& text = script(static_cast<std::size_t>(state.range(0)));
    {
        // The first scenario builds the registries and the service's fixed
        // contexts; they are not the scenario's heap.
        compile(text);
    }
    const std::uint64_t before = orlet::OlMemoryProvider::getAllocatedBytes();
    auto held = compile(text);
    const std::uint64_t after = orlet::OlMemoryProvider::getAllocatedBytes();
    held.reset();

    for (auto _ : state) {
        auto scenario = compile(text);
        // Releasing the scenario is not part of the compile.
        state.PauseTiming();
        scenario.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));

    // The same two measures side by side, warm, for the ratio.
    constexpr int kRepeats = 3;
    double compileSeconds = 0;
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = BenchClock::now();
        auto scenario = compile(text);
        compileSeconds += secondsSince(start);
    }
    const auto scanStart = BenchClock::now();
    for (int i = 0; i < kRepeats; ++i) benchmark::DoNotOptimize(memchrScan(text));
    const double scanSeconds = secondsSince(scanStart);
    state.counters["x_memchr"] = compileSeconds / scanSeconds;
    state.counters["heap_x"] =
        static_cast<double>(after > before ? after - before : 0) / static_cast<double>(text.size());
}

constexpr std::int64_t kSizes[] = {50 << 10, 1 << 20, 10 << 20};

void sizes(benchmark::internal::Benchmark* benchmark)
{
    for (std::int64_t size : kSizes) benchmark->Arg(size);
}

BENCHMARK(BM_MemchrScan)->Apply(sizes);
BENCHMARK(BM_KagCompile)->Apply(sizes)->Unit(benchmark::kMillisecond);

} // namespace
