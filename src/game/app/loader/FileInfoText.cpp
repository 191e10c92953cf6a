#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "dravel/fw/util/StringUtil.h"
#include "game/app/loader/FileDatabase.h"

namespace mirel::app::loader {
namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;
constexpr std::size_t kCellCount = 10;

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 0;
}

std::uint32_t parseContentHash(std::string_view cell)
{
    std::uint32_t hash = 0;
    for (std::size_t i = 0; i < cell.size() && i < 8; ++i) {
        hash = (hash << 4) | static_cast<std::uint32_t>(hexDigitValue(cell[i]));
    }
    return hash;
}

// strtoll/strtol read what atoll/atoi read but stay defined on overflow.
std::int64_t parseInt64(const std::string& cell)
{
    return std::strtoll(cell.c_str(), nullptr, 10);
}

std::int32_t parseInt32(const std::string& cell)
{
    return static_cast<std::int32_t>(std::strtol(cell.c_str(), nullptr, 10));
}

// The integer part of value x 4096, held to the 16-bit field's range so an
// absurd cell cannot make the conversion undefined.
std::int16_t parseScale4096(const std::string& cell)
{
    const double scaled = std::trunc(std::atof(cell.c_str()) * 4096.0);
    // The image scale divides by this cell: a zero or negative scale (an empty
    // or broken cell) reads as unscaled rather than as an infinite or mirrored
    // image.
    if (!(scaled > 0)) {
        return 4096;
    }
    if (scaled > std::numeric_limits<std::int16_t>::max()) {
        return std::numeric_limits<std::int16_t>::max();
    }
    return static_cast<std::int16_t>(scaled);
}

// Cells are the pieces followed by "::"; text after the last "::" is dropped.
std::size_t splitCells(std::string_view line, std::string (&cells)[kCellCount])
{
    std::size_t count = 0;
    std::size_t start = 0;
    while (count < kCellCount) {
        const std::size_t end = line.find("::", start);
        if (end == std::string_view::npos) {
            break;
        }
        cells[count++] = std::string(line.substr(start, end - start));
        start = end + 2;
    }
    return count;
}

void addLine(std::string_view line, std::int16_t pack, FileEntryMap& entries)
{
    std::string cells[kCellCount];
    const std::size_t count = splitCells(line, cells);
    if (count == 0) {
        return;
    }
    const std::uint64_t key = nameKey(cells[0]);
    if (entries.count(key) != 0) {
        return;
    }
    FileEntry entry;
    entry.name = cells[0];
    entry.pack = pack;
    if (count > 1) entry.ext = cells[1];
    if (count > 2) entry.downloadUnit = cells[2];
    if (count > 3) entry.offset = parseInt64(cells[3]);
    if (count > 4) entry.size = parseInt32(cells[4]);
    if (count > 5) entry.contentHash = parseContentHash(cells[5]);
    if (count > 7) entry.scale4096 = parseScale4096(cells[7]);
    if (count > 8) entry.imageFlagA = parseInt32(cells[8]) != 0;
    if (count > 9) entry.imageFlagB = parseInt32(cells[9]) == 0;
    entries.emplace(key, std::move(entry));
}

} // namespace

std::uint64_t nameKey(std::string_view name)
{
    bool ascii = true;
    std::string converted;
    if (dravel::fw::StringUtil::isUtf8(name, ascii) && !ascii) {
        converted = dravel::fw::StringUtil::utf8ToConsole(name);
        name = converted;
    }
    std::uint64_t hash = kFnvOffsetBasis;
    for (const char c : name) {
        hash ^= static_cast<std::uint8_t>(std::tolower(static_cast<unsigned char>(c)));
        hash *= kFnvPrime;
    }
    return hash;
}

void parseFileInfo(std::string_view text, std::int16_t pack, FileEntryMap& entries)
{
    std::size_t start = 0;
    // A last line without its line feed is not part of the index.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         start = end + 1, end = text.find('\n', start)) {
        const std::string_view line = text.substr(start, end - start);
        if (line.size() <= kMaxFileInfoLine) {
            addLine(line, pack, entries);
        }
    }
}

} // namespace mirel::app::loader
