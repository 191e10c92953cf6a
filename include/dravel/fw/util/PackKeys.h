#pragma once
// The pack format's fixed values, generated once (tools/constants/pack_keys.py)
// and shared by the reader and the pack writer: packs written with other
// values do not read.
#include <cstddef>
#include <cstdint>

namespace dravel::fw::util::PackKeys {

inline constexpr std::size_t kXorTableSize = 65536;
inline constexpr std::size_t kSeedTextLength = 32;

// The scramble table as stored, before PackFile::initXorTable mixes the seed in.
extern const std::uint8_t kStoredXorTable[kXorTableSize];
// The seed text the engine mixes in by default: 32 lowercase hex digits.
extern const char kDefaultSeedText[kSeedTextLength + 1];
// The CRC register value the mixing starts each block from.
extern const std::uint32_t kCrcStartState;

} // namespace dravel::fw::util::PackKeys
