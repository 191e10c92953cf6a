// The menus' background blur over a 960 x 960 capture (a 1920 x 1080
// screen's half-size square) at sigma 2 and sigma 8. Running sums make the
// cost independent of sigma: sigma 8 should cost at most 1.2 times sigma 2,
// "ratio" below.
//
// Both are timed in turn inside each iteration, so they share the machine's
// state; the counters report the milliseconds of each and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/app/menu/MenuBlur.h"

namespace blur_bench {

constexpr std::int32_t kSide = 960;

std::vector<std::uint8_t> capture()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide) * kSide * 4);
    std::uint32_t seed = 7;
    for (std::uint8_t& byte : pixels) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return pixels;
}

void BM_GaussianBlurSigma8Against2(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<std::uint8_t> source = capture();
    Clock::duration narrow{};
    Clock::duration wide{};
    for (auto _ : state) {
        std::vector<std::uint8_t> pixels = source;
        Clock::time_point start = Clock::now();
        mirel::app::menu::blur::gaussianBlur(2.0f, pixels.data(), kSide, kSide);
        narrow += Clock::now() - start;
        benchmark::DoNotOptimize(pixels.data());
        pixels = source;
        start = Clock::now();
        mirel::app::menu::blur::gaussianBlur(8.0f, pixels.data(), kSide, kSide);
        wide += Clock::now() - start;
        benchmark::DoNotOptimize(pixels.data());
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["sigma2_ms"] = std::chrono::duration<double, std::milli>(narrow).count() / iterations;
    state.counters["sigma8_ms"] = std::chrono::duration<double, std::milli>(wide).count() / iterations;
    state.counters["ratio"] =
        std::chrono::duration<double>(wide).count() / std::chrono::duration<double>(narrow).count();
}
BENCHMARK(BM_GaussianBlurSigma8Against2)->Unit(benchmark::kMillisecond);

} // namespace blur_bench
