// Taking one 640 x 360 RGBA preview frame (the copy with its alpha forced
// opaque, then the texture's pixel update) against a plain memcpy of the
// same bytes. It runs for every movie frame, so it should cost at most
// twice the memcpy, "ratio" below.
//
// The texture is a wrapped one, whose update does no GL call (the null
// backend): only the page's own work is timed. Both are timed in turn
// inside each iteration, so they share the machine's state.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/app/menu/MenuGalleryMovie.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"

namespace movie_texture_bench {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;
// A name no GL call sees: a wrapped texture's update does nothing.
constexpr unsigned kFakeTextureName = 91;

std::vector<std::uint8_t> frame()
{
    std::vector<std::uint8_t> pixels(kPixels * 4);
    std::uint32_t seed = 11;
    for (std::uint8_t& byte : pixels) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return pixels;
}

void BM_MovieFrameAgainstMemcpy(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    using Texture = mirel::app::menu::MenuGalleryMovie::MovieTexture;
    const std::vector<std::uint8_t> source = frame();
    std::vector<std::uint8_t> target(source.size());
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::wrapGlTexture(texture, kFakeTextureName, kWidth, kHeight);
    Clock::duration taken{};
    Clock::duration copied{};
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        Texture::copyOpaque(target.data(), source.data(), kPixels);
        texture->updatePixels(target.data());
        taken += Clock::now() - start;
        benchmark::DoNotOptimize(target.data());
        start = Clock::now();
        std::memcpy(target.data(), source.data(), source.size());
        copied += Clock::now() - start;
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["frame_us"] = std::chrono::duration<double, std::micro>(taken).count() / iterations;
    state.counters["memcpy_us"] = std::chrono::duration<double, std::micro>(copied).count() / iterations;
    state.counters["ratio"] =
        std::chrono::duration<double>(taken).count() / std::chrono::duration<double>(copied).count();
}
BENCHMARK(BM_MovieFrameAgainstMemcpy)->Unit(benchmark::kMicrosecond);

} // namespace movie_texture_bench
