#pragma once
// The library's fixed cipher tables, digest texts, packet key and archive
// scramble data. They are the same in every copy of the system, on its server
// and in the tools that write its data (tools/constants/cipher_constants.py
// makes the source file that defines them).
#include <cstddef>
#include <cstdint>

namespace purchase::constants {

inline constexpr std::size_t kBlowfishPWords = 18;
inline constexpr std::size_t kBlowfishSWords = 1024;
inline constexpr std::size_t kKeyDigestTableSize = 256;
inline constexpr std::size_t kPacketDigestTextSize = 91;
inline constexpr std::size_t kPacketKeySize = 128;
inline constexpr std::size_t kSealedFileTextSize = 32;
inline constexpr std::size_t kArchiveScrambleTableSize = 128;
inline constexpr std::size_t kAccountCheckTextSize = 94;
inline constexpr std::size_t kNamedValuesCheckTextSize = 32;

// Initial P words and the initial words of the four S tables, in order.
extern const std::uint32_t kBlowfishInitialP[kBlowfishPWords];
extern const std::uint32_t kBlowfishInitialS[kBlowfishSWords];
// Mixed into the header key of a packet.
extern const std::uint8_t kKeyDigestTable[kKeyDigestTableSize];
// Mixed into the integrity digest of a packet (the terminator is not).
extern const char kPacketDigestText[kPacketDigestTextSize + 1];
// Default of the fixed packet key setting (Packet.h).
extern const std::uint8_t kDefaultFixedPacketKey[kPacketKeySize];
// Mixed into the tag of a sealed buffer (the terminator is not).
extern const char kSealedFileText[kSealedFileTextSize + 1];
// Mixed into the digest that proves an account record (the terminator is
// not).
extern const char kAccountCheckText[kAccountCheckTextSize + 1];
// Mixed into the check digest of a named-values request (the terminator is
// not).
extern const char kNamedValuesCheckText[kNamedValuesCheckTextSize + 1];
// Archive stream scrambling: the per-position table and the chain byte that
// precedes the first stored byte.
extern const std::uint8_t kArchiveScrambleTable[kArchiveScrambleTableSize];
extern const std::uint8_t kArchiveChainSeed;

} // namespace purchase::constants
