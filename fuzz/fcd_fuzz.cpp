// Reads arbitrary bytes as an .fcd sound through a memory provider and
// decodes what the reader accepts, looping, up to a bounded number of frames:
// under the sanitizers a read outside the bytes or the decoder's buffers
// shows up, and a refusal without a reason or loop points outside the sound
// are trapped here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "dravel/fw/media/SoundResource.h"
#include "fw/media/sound/FcdStream.h"

namespace {

constexpr int kChunk = 4096;
// Enough for a few trips round a short loop without spending the fuzzer's
// time on long sounds.
constexpr int kMaxChunks = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto provider = std::make_shared<tvn::sound::SoundResourceProviderMemory>(data, size, false);
    tvn::sound::FcdStream stream(provider, {"fuzz"});
    if (!stream.open()) {
        if (stream.error() == nullptr) {
            __builtin_trap();
        }
        return 0;
    }
    if (stream.fileLoops() && !(stream.loopStart() < stream.loopEnd() && stream.loopEnd() <= stream.totalFrames())) {
        __builtin_trap();
    }
    std::vector<float> out(std::size_t(kChunk) * 2);
    for (int i = 0; i < kMaxChunks; ++i) {
        const int got = stream.read(out.data(), kChunk, true);
        if (got < 0 && stream.error() == nullptr) {
            __builtin_trap();
        }
        if (got <= 0) {
            break;
        }
        if (stream.position() > stream.totalFrames()) {
            __builtin_trap();
        }
    }
    return 0;
}
