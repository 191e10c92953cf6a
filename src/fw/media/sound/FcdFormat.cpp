/*
 * Reads and writes the .fcd header at fixed byte offsets, which both functions must keep the same.
 * The parser fills its result only after every check has passed, and leaves the loop points
 * unchecked because the sound's length is not known here.
 */
#include "fw/media/sound/FcdFormat.h"

#include <cstring>

#include "dravel/fw/util/BigEndian.h"

namespace tvn::sound {
namespace {

namespace be = dravel::fw::be;

constexpr char kMagic[4] = {'F', 'C', 'D', '1'};

} // namespace

const char* parseFcdHeader(std::span<const std::uint8_t> bytes, FcdHeader& header)
{
    // Comes first because the reads below reach up to byte 15.
    if (bytes.size() < kFcdHeaderSize) {
        return "file shorter than its header";
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return "not an .fcd file";
    }
    if (be::get(bytes.data() + 4, 2) != kFcdVersion) {
        return "unknown .fcd version";
    }
    const auto flags = std::uint16_t(be::get(bytes.data() + 6, 2));
    if ((flags & ~kFcdFlagLoop) != 0) {
        return "unknown .fcd flags";
    }
    header.flags = flags;
    header.loopStart = be::get32(bytes.data() + 8);
    header.loopEnd = be::get32(bytes.data() + 12);
    return nullptr;
}

void writeFcdHeader(const FcdHeader& header, std::uint8_t (&out)[kFcdHeaderSize])
{
    std::memcpy(out, kMagic, sizeof kMagic);
    be::put(out + 4, kFcdVersion, 2);
    be::put(out + 6, header.flags, 2);
    be::put32(out + 8, header.loopStart);
    be::put32(out + 12, header.loopEnd);
}

} // namespace tvn::sound
