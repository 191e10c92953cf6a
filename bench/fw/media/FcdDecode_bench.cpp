// Decoding an .fcd sound through the resource provider callbacks against
// libvorbisfile decoding the same Ogg bytes straight from memory, both into
// interleaved stereo floats as the mixer takes them: the difference is what
// the container (its header and end-of-stream check) and the provider calls
// cost. The target is at most 1.1 times the plain decode.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "dravel/fw/media/SoundResource.h"
#include "fw/media/sound/FcdStream.h"
#include "fw/media/sound/FcdWriter.h"

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr double kSeconds = 5.0;
// Counted in frames, not floats: a stereo read of 1024 frames fills 2048 floats, hence the kChunk
// * 2 in both output buffers.
constexpr int kChunk = 1024;

// One music-like sound: stereo, 48 kHz, five seconds.
const std::vector<std::uint8_t>& oggBytes()
{
    static const std::vector<std::uint8_t> bytes = tvn::sound::encodeOggVorbis(
        tvn::sound::makeTone(440.0, kSeconds, kRate, kChannels, 0.5f), kChannels, kRate, 0.4f);
    return bytes;
}

struct MemoryReader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

// Follows fread: copies at most what is left and returns whole items, so 0 tells vorbisfile the
// data has ended. The subtraction cannot wrap, because seekMemory keeps the position within the
// bytes.
std::size_t readMemory(void* buffer, std::size_t size, std::size_t count, void* source)
{
    auto& reader = *static_cast<MemoryReader*>(source);
    const std::size_t bytes = std::min(size * count, reader.bytes->size() - reader.at);
    std::memcpy(buffer, reader.bytes->data() + reader.at, bytes);
    reader.at += bytes;
    return bytes / size;
}

// Follows fseek, with any whence other than SEEK_SET and SEEK_CUR measured from the end. A target
// outside the bytes returns -1 and leaves the position as it was; the end itself is allowed, so a
// seek there followed by tellMemory gives the length.
int seekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto& reader = *static_cast<MemoryReader*>(source);
    const auto base = whence == SEEK_SET   ? 0
                      : whence == SEEK_CUR ? std::int64_t(reader.at)
                                           : std::int64_t(reader.bytes->size());
    if (base + offset < 0 || base + offset > std::int64_t(reader.bytes->size())) return -1;
    reader.at = std::size_t(base + offset);
    return 0;
}

long tellMemory(void* source)
{
    return long(static_cast<MemoryReader*>(source)->at);
}

void DecodeOggFromMemory(benchmark::State& state)
{
    std::vector<float> out(std::size_t(kChunk) * 2);
    std::int64_t frames = 0;
    for (auto _ : state) {
        MemoryReader reader{&oggBytes()};
        OggVorbis_File file;
        // The close callback is null because the reader is a local with nothing to close when
        // ov_clear runs.
        if (ov_open_callbacks(&reader, &file, nullptr, 0, {readMemory, seekMemory, nullptr, tellMemory}) != 0) {
            state.SkipWithError("the Ogg stream does not open");
            return;
        }
        const int channels = ov_info(&file, -1)->channels;
        float** pcm = nullptr;
        int link = 0;
        // A read may give fewer than kChunk frames; 0 is the end and a negative value an error,
        // and both stop the loop. pcm points at the decoder's own per-channel buffers, valid only
        // until the next call.
        for (long got; (got = ov_read_float(&file, &pcm, kChunk, &link)) > 0;) {
            for (long i = 0; i < got; ++i) {
                out[std::size_t(2 * i)] = pcm[0][i];
                // A mono stream repeats channel 0 on the right; frame 3 lands in floats 6 and 7.
                out[std::size_t(2 * i + 1)] = pcm[channels > 1 ? 1 : 0][i];
            }
            benchmark::DoNotOptimize(out.data());
            frames += got;
        }
        ov_clear(&file);
    }
    // Items are frames summed over the iterations, about 240,000 for each pass (5 s at 48 kHz).
    state.SetItemsProcessed(frames);
}
BENCHMARK(DecodeOggFromMemory)->Unit(benchmark::kMillisecond);

void DecodeFcdThroughProvider(benchmark::State& state)
{
    const std::vector<std::uint8_t> fcd = tvn::sound::makeFcd({}, oggBytes());
    auto provider = std::make_shared<tvn::sound::SoundResourceProviderMemory>(fcd.data(), fcd.size(), true);
    std::vector<float> out(std::size_t(kChunk) * 2);
    std::int64_t frames = 0;
    for (auto _ : state) {
        // A new stream each iteration starts from the beginning and puts the open inside the
        // timing, as in the plain decode.
        tvn::sound::FcdStream stream(provider, {"bench"});
        if (!stream.open()) {
            state.SkipWithError(stream.error());
            return;
        }
        for (int got; (got = stream.read(out.data(), kChunk, false)) > 0;) {
            benchmark::DoNotOptimize(out.data());
            frames += got;
        }
    }
    state.SetItemsProcessed(frames);
}
BENCHMARK(DecodeFcdThroughProvider)->Unit(benchmark::kMillisecond);

} // namespace
