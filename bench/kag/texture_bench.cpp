// ComponentTexture::CreateTextureRO of a 2040 x 1200 RGBA picture (a
// screen-sized layer with its margin) on the null GL backend, which keeps no
// copy of the texels, against BM_StorageMemcpy: one memcpy of the 2048 x 2048
// x 4 storage bytes, in the same run. The target is at most 3 x the memcpy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"

namespace {

namespace krkrz = mirel::app::krkrz;

constexpr int kWidth = 2040;
constexpr int kHeight = 1200;
constexpr std::size_t kStorageBytes = std::size_t{2048} * 2048 * 4;

void BM_CreateTextureRO(benchmark::State& state)
{
    krkrz::GlBackend::install(nullptr);
    krkrz::NullGlBackend& gl = krkrz::NullGlBackend::instance();
    gl.setRecordPixels(false);
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4, 0x5A);
    for (auto _ : state) {
        auto texture = krkrz::ComponentTexture::CreateTextureRO(0, kWidth, kHeight, pixels.data(), 1.0f, "bench", 0);
        benchmark::DoNotOptimize(texture->textureName());
        texture.reset();
        gl.reset(); // the call record would otherwise grow with every run
    }
    gl.setRecordPixels(true);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kStorageBytes));
}
BENCHMARK(BM_CreateTextureRO)->Unit(benchmark::kMillisecond);

void BM_StorageMemcpy(benchmark::State& state)
{
    const std::vector<std::uint8_t> source(kStorageBytes, 0x5A);
    std::vector<std::uint8_t> target(kStorageBytes, 0);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kStorageBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kStorageBytes));
}
BENCHMARK(BM_StorageMemcpy)->Unit(benchmark::kMillisecond);

} // namespace
