// Reads arbitrary bytes as a flipbook: an animated WebP decoded frame by
// frame with the texture upload replaced by a check that the whole canvas is
// there, then the optional loop file through a memory file access, then the
// frame choice at times around the loop range. Under the sanitizers a read
// outside the input or a frame, an overflow in the loop arithmetic or a leak
// after a refused file shows up; a frame index outside the book aborts.
//
// Input: the animated WebP (the bytes its RIFF header counts), then the loop
// file's text, if any bytes follow.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "GuiInputAccess.h"
#include "orlet/OlLogger.h"
#include "../tvngui/src/file/GuiFileAccess.h"
#include "../tvngui/src/flipbook/GuiFlipbook.h"
#include "../tvngui/src/flipbook/GuiFlipbookDecoder.h"

namespace {

using namespace tvn::gui;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// The WebP's own length: "RIFF", a little-endian size, then that many bytes
// (one more when odd). The whole input when it claims more.
size_t webpLength(const uint8_t* data, size_t size)
{
    if (size < 8 || std::memcmp(data, "RIFF", 4) != 0) {
        return size;
    }
    const std::uint64_t riff = std::uint64_t{data[4]} | std::uint64_t{data[5]} << 8 | std::uint64_t{data[6]} << 16 |
                               std::uint64_t{data[7]} << 24;
    const std::uint64_t total = 8 + riff + (riff & 1);
    return total < size ? static_cast<size_t>(total) : size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orlet::OlLogger::setThreshold(static_cast<std::int32_t>(orlet::OlLogLevel::Critical) + 1);
    const size_t webpSize = webpLength(data, size);
    std::vector<GuiFlipbookFrame> frames;
    std::uint64_t textureBytes = 0;
    const auto animation = decodeFlipbookFrames(
        data, webpSize, [&](const GuiFlipbookAnimation& headers, const std::uint8_t* rgba, std::int32_t endTime) {
            check(headers.canvasWidth > 0 && headers.canvasWidth <= kMaxFlipbookSide);
            check(headers.canvasHeight > 0 && headers.canvasHeight <= kMaxFlipbookSide);
            const std::size_t bytes = std::size_t(headers.canvasWidth) * std::size_t(headers.canvasHeight) * 4;
            // What an upload would read: the first and the last byte.
            volatile std::uint8_t ends = static_cast<std::uint8_t>(rgba[0] ^ rgba[bytes - 1]);
            (void)ends;
            textureBytes += bytes;
            check(textureBytes <= kMaxFlipbookTextureBytes && frames.size() < kMaxFlipbookFrames);
            frames.push_back({endTime, {}});
            return true;
        });
    if (!animation) {
        return 0;
    }
    check(!frames.empty() && frames.size() == animation->frameCount);

    GuiFlipbookLoop loop{animation->loopCount, 0, frames.back().endTime};
    if (webpSize < size) {
        GuiInputAccess access(data + webpSize, size - webpSize);
        GuiFileAccess::install(&access);
        readFlipbookLoopFile("movie.webp.loop", loop);
        GuiFileAccess::install(nullptr);
    }
    const GuiFlipbook book("movie.webp", nullptr, std::move(frames), loop);
    const std::int64_t begin = book.getLoopBeginTime();
    const std::int64_t end = book.getLoopEndTime();
    const std::int64_t times[] = {0,
                                  1,
                                  begin - 1,
                                  begin,
                                  end - 1,
                                  end,
                                  end + 1,
                                  end + (end - begin) * 3 + 7,
                                  begin + std::int64_t{book.getLoopCount()} * (end - begin),
                                  std::int64_t{std::numeric_limits<std::int32_t>::max()} * 1000};
    const auto count = static_cast<std::int32_t>(book.getFrames().size());
    for (const std::int64_t t : times) {
        const std::int32_t index = book.frameIndexAt(t);
        check(index >= 0 && index < count);
        check(book.loopedTime(t) <= end);
    }
    return 0;
}
