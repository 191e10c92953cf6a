#pragma once
// The discovery transport's fixed texts and tables. Client and server must
// hold the same values (tools/constants/responder_constants.py writes them).
#include <cstddef>
#include <cstdint>

namespace responder::constants {

inline constexpr std::size_t kKeySeedSize = 32;
inline constexpr std::size_t kBannerSize = 96;
inline constexpr std::size_t kKeyMixingTableSize = 256;
inline constexpr std::size_t kMaskTableSize = 512;
inline constexpr std::size_t kPWords = 18;
inline constexpr std::size_t kBoxWords = 4 * 256;

// Hashed before the clock into a message key (the terminator is not).
extern const char kKeySeed[kKeySeedSize + 1];
// Hashed after the covered bytes into a message digest (the terminator is not).
extern const char kBanner[kBannerSize + 1];
// Hashed after the length bytes into the outer key.
extern const std::uint8_t kKeyMixingTable[kKeyMixingTableSize];
// XORed over a buffer before its blocks are enciphered.
extern const std::uint8_t kMaskTable[kMaskTableSize];
// The cipher's initial P-array and its four initial boxes, in box order.
extern const std::uint32_t kInitialP[kPWords];
extern const std::uint32_t kInitialBoxes[kBoxWords];

} // namespace responder::constants
