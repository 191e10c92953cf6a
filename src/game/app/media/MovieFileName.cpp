/*
 * Reads a number of megabytes out of a memory text, then builds a movie file name whose size
 * suffix depends on that number; the media manager chains the two calls when it opens a movie.
 */
#include "game/app/media/MovieFileName.h"

#include <cctype>
#include <charconv>

namespace mirel::app::media {
namespace {

constexpr std::string_view kThumbnailMark = "thumb";
constexpr std::string_view kBases[] = {"op01", "op02", "op03"};
constexpr std::int64_t kLargeFrom = 2049;
constexpr std::int64_t kMediumFrom = 1025;

} // namespace

std::int64_t memoryMegabytes(std::string_view memoryText)
{
    // std::from_chars skips no blanks itself, so they are passed over here.
    std::size_t start = 0;
    while (start < memoryText.size() && std::isspace(static_cast<unsigned char>(memoryText[start]))) {
        ++start;
    }
    std::int64_t megabytes = 0;
    const char* end = memoryText.data() + memoryText.size();
    // Parsing stops at the first non-digit, so "4096MB" gives 4096 and a name with "op02" becomes
    // "op02h.ogv". Empty or overflowing text gives 0, which selects "s".
    return std::from_chars(memoryText.data() + start, end, megabytes).ec == std::errc() ? megabytes : 0;
}

std::string movieFileName(std::string_view name, std::int64_t memoryMegabytes)
{
    if (name.find(kThumbnailMark) != std::string_view::npos) {
        return std::string(name);
    }
    std::string file;
    for (const std::string_view base : kBases) {
        if (name.find(base) != std::string_view::npos) {
            file = base;
            break;
        }
    }
    if (memoryMegabytes >= kLargeFrom) {
        file += 'h';
    } else if (memoryMegabytes < kMediumFrom) {
        file += 's';
    }
    file += ".ogv";
    return file;
}

} // namespace mirel::app::media
