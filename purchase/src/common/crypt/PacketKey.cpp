// The payload key of a packet and the packet layer's settings.
#include <cstring>

#include "purchase/CipherConstants.h"
#include "purchase/Client.h"
#include "purchase/Packet.h"

namespace purchase {

namespace {

// getPacketKey() copies kPacketKeySize bytes into buffers that the packet code declares with
// kPayloadKeySize, so the two must agree.
static_assert(constants::kPacketKeySize == kPayloadKeySize);

// Starts with the default fixed key and platform 0, so packets can be sealed before any setter has
// been called.
struct PacketSettings {
    std::uint8_t fixedKey[constants::kPacketKeySize];
    std::uint8_t platform = 0;

    PacketSettings() { std::memcpy(fixedKey, constants::kDefaultFixedPacketKey, sizeof fixedKey); }
};

PacketSettings& settings()
{
    // Built on first use, so it is ready even when called from another static's initialiser.
    static PacketSettings instance;
    return instance;
}

// Big-endian: the bytes 0, 0, 0, 68 give command 68.
std::uint32_t commandOf(const std::uint8_t* packet)
{
    const std::uint8_t* field = packet + packet_offset::kCommand;
    return (std::uint32_t(field[0]) << 24) | (std::uint32_t(field[1]) << 16) | (std::uint32_t(field[2]) << 8) |
           std::uint32_t(field[3]);
}

// The account requests and their answers travel before the account's own key
// is known.
bool usesFixedKey(const std::uint8_t* packet)
{
    if ((packet[packet_offset::kFlags] & kPacketFlagFixedKey) != 0) {
        return true;
    }
    const std::uint32_t command = commandOf(packet);
    return command == 6 || command == 7 || command == 68 || command == 69;
}

} // namespace

// The bound in the parameter is not enforced by the language; the caller must supply
// kPacketKeySize readable bytes, which are copied.
void setFixedPacketKey(const std::uint8_t key[128])
{
    std::memcpy(settings().fixedKey, key, constants::kPacketKeySize);
}

// Points into the shared settings, so a later setFixedPacketKey() changes the bytes behind it.
const std::uint8_t* fixedPacketKey()
{
    return settings().fixedKey;
}

void setPacketPlatformByte(std::uint8_t platform)
{
    settings().platform = platform;
}

std::uint8_t packetPlatformByte()
{
    return settings().platform;
}

int getPacketKey(const std::uint8_t* packet, std::uint8_t keyOut[128])
{
    return getPacketKey(packet, keyOut, packetEncryptKeyAccess());
}

// The fixed key needs no provider; only the other packets fail when it is null.
int getPacketKey(const std::uint8_t* packet, std::uint8_t keyOut[128], IPacketEncryptKeyAccess* provider)
{
    if (usesFixedKey(packet)) {
        std::memcpy(keyOut, settings().fixedKey, constants::kPacketKeySize);
        return 0;
    }
    if (provider == nullptr) {
        // The output is cleared so that the caller is not left with stale bytes.
        std::memset(keyOut, 0, constants::kPacketKeySize);
        return -1;
    }
    // The provider sees the packet from its account record on, not from its start.
    const int result = provider->getPacketKey(packet + packet_offset::kAccountRecord, keyOut);
    // Positive results become 0, so callers need to test only for a negative value.
    return result < 0 ? result : 0;
}

} // namespace purchase
