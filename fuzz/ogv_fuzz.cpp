// The movie decoder on arbitrary bytes, served from memory through a file
// table as the host serves packs: it must refuse them or decode pictures and
// sound of the sizes its headers state, never reading outside the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fw/media/movie/MovieFile.h"
#include "fw/media/movie/MovieStream.h"

namespace {

// Each run points the shared g_input at the fuzzer's bytes, and the callbacks of memoryTable read
// from it as the stream pulls data. The stream is then stepped into a CheckingSink, which traps on
// a picture or sound block whose size disagrees with the stream's format. The step cap bounds a
// run that keeps producing.
constexpr int kMaxSteps = 100000;

struct Input {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
};
// The callbacks capture nothing and ignore their handle, so the input and its read position live
// here.
Input g_input;

tvn::movie::MovieFileCallbacks memoryTable()
{
    tvn::movie::MovieFileCallbacks table;
    table.open = [](const char*) -> std::intptr_t { return 1; };
    table.read = [](void* buffer, std::size_t size, std::size_t count, std::intptr_t) -> std::int64_t {
        // The position never passes size, so the subtraction cannot wrap. The result counts bytes,
        // not items: 4 by 10 with 25 bytes left gives 25.
        const std::size_t got = std::min(size * count, g_input.size - g_input.position);
        if (got > 0) {
            std::memcpy(buffer, g_input.data + g_input.position, got);
        }
        g_input.position += got;
        return static_cast<std::int64_t>(got);
    };
    table.close = [](std::intptr_t) -> std::int32_t { return 0; };
    return table;
}

class CheckingSink final : public tvn::movie::MovieStreamSink {
public:
    // Zero channels means sound was not enabled, so any sound block traps, before the modulo could
    // divide by zero.
    CheckingSink(const tvn::movie::MovieStream::Format& format, bool sound)
        : pictureBytes_(static_cast<std::size_t>(format.width) * format.height * 4),
          channels_(sound ? static_cast<std::size_t>(format.soundChannels) : 0)
    {
    }

    void onPicture(tvn::movie::MoviePicture&& picture) override
    {
        if (picture.rgba.size() != pictureBytes_) {
            __builtin_trap();
        }
    }

    void onSound(const std::vector<std::int16_t>& samples) override
    {
        if (channels_ == 0 || samples.size() % channels_ != 0) {
            __builtin_trap();
        }
    }

private:
    std::size_t pictureBytes_;
    std::size_t channels_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Rewinds to position 0, since the global outlives each run.
    g_input = {data, size, 0};
    auto stream = tvn::movie::MovieStream::open(tvn::movie::MovieFile::open(memoryTable(), "fuzz.ogv"), "fuzz.ogv");
    if (!stream) {
        return 0;
    }
    const bool sound = stream->enableSound();
    CheckingSink sink(stream->format(), sound);
    for (int step = 0; step < kMaxSteps && stream->step(sink) == tvn::movie::MovieStream::Step::Produced; ++step) {
    }
    return 0;
}
