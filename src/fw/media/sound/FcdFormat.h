#pragma once
// The .fcd sound file: a 16-byte header, then one Ogg Vorbis stream (mono or
// stereo) to the end of the file. Numbers are big-endian.
//
//   0  4  magic "FCD1"
//   4  2  version (1)
//   6  2  flags: bit 0 the sound loops; other bits must be 0
//   8  4  loop start, in sample frames from the start of the sound
//  12  4  loop end, in sample frames; 0 = the end of the sound
//
// Loop points outside the sound, or a start not before the end, make the
// file bad data; they are checked once the stream's length is known.
#include <cstddef>
#include <cstdint>
#include <span>

namespace tvn::sound {

inline constexpr std::size_t kFcdHeaderSize = 16;
inline constexpr std::uint16_t kFcdVersion = 1;
inline constexpr std::uint16_t kFcdFlagLoop = 0x0001;
// A sound file larger than this is refused before anything is read.
inline constexpr std::int64_t kFcdMaxSize = std::int64_t(256) << 20;
// What the mixer plays: mono or stereo at these rates.
inline constexpr int kFcdMinRate = 8000;
inline constexpr int kFcdMaxRate = 192000;
inline constexpr int kFcdMaxChannels = 2;

struct FcdHeader {
    std::uint16_t flags = 0;
    std::uint32_t loopStart = 0;
    std::uint32_t loopEnd = 0;

    bool loops() const { return (flags & kFcdFlagLoop) != 0; }
};

// Null when `bytes` begins with a header this reader accepts (stored in
// `header`), else why it does not.
const char* parseFcdHeader(std::span<const std::uint8_t> bytes, FcdHeader& header);
void writeFcdHeader(const FcdHeader& header, std::uint8_t (&out)[kFcdHeaderSize]);

} // namespace tvn::sound
