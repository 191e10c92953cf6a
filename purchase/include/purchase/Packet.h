#pragma once
// Sealing and opening of the packets that travel between the library and its
// server. A packet is a 64-byte header (numbers big-endian) and a payload
// whose length the command code fixes:
//   0-15  integrity digest        16-19 command code     20-23 total bytes
//   24-27 result of a reply       28    flags            29    format version
//   30    platform byte           32-63 account record   64-   payload
// The payload is enciphered with a 128-byte payload key, then the whole packet
// with a key derived from its size.
#include <cstddef>
#include <cstdint>

namespace purchase {

class IPacketEncryptKeyAccess;

inline constexpr std::size_t kPacketHeaderSize = 64;
inline constexpr std::size_t kPacketMaxSize = 1408;
inline constexpr std::uint8_t kPacketFormatVersion = 6;
// Flag bit of byte 28: the payload key is the fixed packet key.
inline constexpr std::uint8_t kPacketFlagFixedKey = 0x01;

namespace packet_offset {
inline constexpr std::size_t kDigest = 0;
inline constexpr std::size_t kCommand = 16;
inline constexpr std::size_t kTotal = 20;
inline constexpr std::size_t kResult = 24;
inline constexpr std::size_t kFlags = 28;
inline constexpr std::size_t kVersion = 29;
inline constexpr std::size_t kPlatform = 30;
inline constexpr std::size_t kAccountRecord = 32;
inline constexpr std::size_t kPayload = 64;
} // namespace packet_offset

// Results of openPacket (and of sealPacket for a packet that cannot fit).
enum PacketError : int {
    kPacketTooLarge = -1,     // above kPacketMaxSize bytes
    kPacketSizeMismatch = -2, // the total field disagrees with the received size
    kPacketTooShort = -3,     // shorter than the header
    kPacketBadDigest = -4,    // the integrity digest does not match
    kPacketNoKey = -5,        // no payload key for the packet's account
};

// Payload bytes of a command (0 above code 125). Commands 15, 24 and 35 carry
// a length inside their payload, which `payload` must then hold (bytes 0-3,
// 8-11 and 0-3 respectively).
std::uint64_t packetPayloadSize(const std::uint8_t* payload, std::uint32_t command);

// The 128-byte payload key of a packet: the fixed packet key when flag bit 0
// is set or the command is 6, 7, 68 or 69; otherwise the registered
// provider's key for the packet's account record (Client.h). 0, the
// provider's negative result, or -1 when no provider is registered (the
// output is then zero).
int getPacketKey(const std::uint8_t* packet, std::uint8_t keyOut[128]);
// The same with `provider` in place of the registered one (a server that
// keeps its own accounts' keys).
int getPacketKey(const std::uint8_t* packet, std::uint8_t keyOut[128], IPacketEncryptKeyAccess* provider);

// Completes a packet in place: version, platform byte and total, then the
// payload and the whole packet are enciphered and the digest written. The
// header's command, flags and account record and the payload are the
// caller's; the buffer must hold the whole packet. Returns the total, the
// negative result of getPacketKey, or kPacketTooLarge when the command's
// payload would not fit in kPacketMaxSize bytes (nothing is changed then).
int sealPacket(std::uint8_t* packet);
int sealPacket(std::uint8_t* packet, IPacketEncryptKeyAccess* provider);

// Checks and deciphers a received packet of `size` bytes in place. 0, or a
// PacketError.
int openPacket(std::uint8_t* packet, std::size_t size);
int openPacket(std::uint8_t* packet, std::size_t size, IPacketEncryptKeyAccess* provider);

// The fixed packet key is a setting: the host may replace the built-in value
// once at start-up, before any packet is sealed.
void setFixedPacketKey(const std::uint8_t key[128]);
const std::uint8_t* fixedPacketKey();

// Byte 30 of every sealed packet: the platform the client reports. Set once
// by the client at start-up; 0 until then.
void setPacketPlatformByte(std::uint8_t platform);
std::uint8_t packetPlatformByte();

} // namespace purchase
