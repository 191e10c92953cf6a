// The viewer's crop of a 1920 x 1200 picture of crop type 3 (1800 x 1080
// kept) against a plain memcpy of the same kept rows into a block of the
// same size: the crop should cost at most 1.5 times the copy, "ratio"
// below. Texture creation is not part of either.
//
// Both are timed in turn inside each iteration, so they share the machine's
// state; the counters report the milliseconds of each and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "game/app/menu/PictureCrop.h"

namespace picture_crop_bench {

constexpr std::int32_t kWidth = 1920;
constexpr std::int32_t kHeight = 1200;
constexpr std::int32_t kCropType = 3;

void BM_PictureCropAgainstMemcpy(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    namespace picture = mirel::app::menu::picture;
    const std::vector<std::uint8_t> source(static_cast<std::size_t>(kWidth) * kHeight * 4, 0x5a);
    const picture::CropRegion region = picture::cropRegion(kWidth, kHeight, kCropType);
    const std::size_t rowBytes = static_cast<std::size_t>(region.width) * 4;
    const std::size_t stride = static_cast<std::size_t>(kWidth) * 4;
    Clock::duration crop{};
    Clock::duration copy{};
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        auto kept = picture::cropPixels(source.data(), source.size(), kWidth, kHeight, region);
        benchmark::DoNotOptimize(kept.get());
        crop += Clock::now() - start;
        kept.reset();

        start = Clock::now();
        auto plain = std::make_unique_for_overwrite<std::uint8_t[]>(rowBytes * static_cast<std::size_t>(region.height));
        const std::uint8_t* row =
            source.data() + static_cast<std::size_t>(region.y) * stride + static_cast<std::size_t>(region.x) * 4;
        for (std::int32_t y = 0; y < region.height; ++y) {
            std::memcpy(plain.get() + static_cast<std::size_t>(y) * rowBytes, row, rowBytes);
            row += stride;
        }
        benchmark::DoNotOptimize(plain.get());
        copy += Clock::now() - start;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["crop_ms"] = std::chrono::duration<double, std::milli>(crop).count() / iterations;
    state.counters["memcpy_ms"] = std::chrono::duration<double, std::milli>(copy).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(crop).count() / std::chrono::duration<double>(copy).count();
}
BENCHMARK(BM_PictureCropAgainstMemcpy)->Unit(benchmark::kMillisecond);

} // namespace picture_crop_bench
