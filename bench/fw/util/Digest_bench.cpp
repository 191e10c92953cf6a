/*
 * Measures the throughput of MD5, CRC-32 and Base64 encoding over one mebibyte of pseudo-random
 * bytes. Each benchmark builds its input before its timed loop, and the generator's fixed seed
 * gives all three the same data on every run.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "dravel/fw/util/Base64.h"
#include "dravel/fw/util/MD5.h"
#include "orlet/OlCrc32.h"

namespace {

constexpr std::size_t kMebibyte = 1 << 20;

std::vector<std::uint8_t> sampleData()
{
    std::vector<std::uint8_t> data(kMebibyte);
    std::uint32_t state = 0x12345678u;
    for (auto& byte : data) {
        // Unsigned wrap-around is the generator's modulus. The top byte is taken because the low
        // bits repeat quickly: with both constants odd, the lowest bit just alternates.
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
    return data;
}

void Md5OneMebibyte(benchmark::State& state)
{
    const auto data = sampleData();
    for (auto _ : state) benchmark::DoNotOptimize(dravel::fw::MD5::digest(data.data(), data.size()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}
BENCHMARK(Md5OneMebibyte);

void Crc32OneMebibyte(benchmark::State& state)
{
    const auto data = sampleData();
    for (auto _ : state) benchmark::DoNotOptimize(orlet::calcCrc32(data.data(), std::int32_t(data.size())));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}
BENCHMARK(Crc32OneMebibyte);

void Base64EncodeOneMebibyte(benchmark::State& state)
{
    const auto data = sampleData();
    std::vector<char> text(dravel::fw::Base64::encodedSize(data.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(dravel::fw::Base64::encode(text.data(), data.data(), data.size()));
        // DoNotOptimize covers only the returned value; this makes the writes into text count as
        // used too.
        benchmark::ClobberMemory();
    }
    // Counts input bytes, as the digests do, not the longer Base64 text.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
}
BENCHMARK(Base64EncodeOneMebibyte);

} // namespace
