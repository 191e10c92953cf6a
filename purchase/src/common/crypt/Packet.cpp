// Sealing and opening of server packets.
#include <cstring>

#include "purchase/Blowfish.h"
#include "purchase/Client.h"
#include "purchase/KeyDigest.h"
#include "purchase/Packet.h"
#include "dravel/fw/util/BigEndian.h"

namespace purchase {

namespace {

namespace be = dravel::fw::be;

// The whole packet is enciphered under a key derived from its size.
void applyHeaderKey(std::uint8_t* packet, std::uint32_t total, Blowfish::BlockFunction block)
{
    // Both sides can compute this key from the size alone, so no key has to be exchanged before
    // the header can be read.
    std::uint8_t headerKey[kDigestSize];
    keyDigest(total, headerKey);
    Blowfish::Context context;
    Blowfish::setKey(context, headerKey, sizeof headerKey);
    Blowfish::processBuffer(context, packet, total, block);
}

} // namespace

int sealPacket(std::uint8_t* packet)
{
    return sealPacket(packet, packetEncryptKeyAccess());
}

// Expects the command and payload in plain form and fills in version, platform, total and digest
// itself. Returns the sealed size, or the error code with the payload still in plain form.
int sealPacket(std::uint8_t* packet, IPacketEncryptKeyAccess* provider)
{
    // For some commands the size depends on a length inside the payload, so it has to be worked
    // out before the payload is enciphered.
    const std::uint32_t command = be::get32(packet + packet_offset::kCommand);
    const std::uint64_t payloadSize = packetPayloadSize(packet + packet_offset::kPayload, command);
    // The three commands with an embedded length could otherwise run past
    // any packet buffer.
    if (payloadSize > kPacketMaxSize - kPacketHeaderSize) {
        return kPacketTooLarge;
    }
    const auto total = std::uint32_t(payloadSize + kPacketHeaderSize);
    packet[packet_offset::kVersion] = kPacketFormatVersion;
    packet[packet_offset::kPlatform] = packetPlatformByte();
    be::put32(packet + packet_offset::kTotal, total);

    std::uint8_t payloadKey[kPayloadKeySize];
    // Fetched before anything is enciphered; a negative result from the provider goes back to the
    // caller unchanged.
    const int keyResult = getPacketKey(packet, payloadKey, provider);
    if (keyResult < 0) {
        return keyResult;
    }
    blowfishEncrypt(payloadKey, sizeof payloadKey, packet + packet_offset::kPayload, payloadSize);
    // The digest runs over the payload as already enciphered, so openPacket() can verify it
    // without the payload key.
    packetDigest(packet + packet_offset::kDigest, packet + packet_offset::kAccountRecord,
                 total - packet_offset::kAccountRecord);
    // Must come last, because it enciphers the digest and every header field written above.
    applyHeaderKey(packet, total, Blowfish::encryptBlock);
    return int(total);
}

int openPacket(std::uint8_t* packet, std::size_t size)
{
    return openPacket(packet, size, packetEncryptKeyAccess());
}

// Undoes sealPacket() in reverse order, in place. After a failure past the size checks the packet
// has already been changed by the header key, so the same buffer cannot be opened again.
int openPacket(std::uint8_t* packet, std::size_t size, IPacketEncryptKeyAccess* provider)
{
    if (size > kPacketMaxSize) {
        return kPacketTooLarge;
    }
    // Too short to even hold the total field: nothing can be read from it.
    if (size < packet_offset::kTotal + 4) {
        return kPacketTooShort;
    }
    // The total field is itself enciphered, so the key has to come from the received size. With a
    // byte missing, the key differs and the total read below is not expected to match.
    applyHeaderKey(packet, std::uint32_t(size), Blowfish::decryptBlock);
    const std::uint32_t total = be::get32(packet + packet_offset::kTotal);
    if (total != size) {
        return kPacketSizeMismatch;
    }
    // Keeps the payload length computed at the end from wrapping below zero.
    if (total < kPacketHeaderSize) {
        return kPacketTooShort;
    }
    std::uint8_t digest[kDigestSize];
    packetDigest(digest, packet + packet_offset::kAccountRecord, total - packet_offset::kAccountRecord);
    if (std::memcmp(digest, packet + packet_offset::kDigest, kDigestSize) != 0) {
        return kPacketBadDigest;
    }
    std::uint8_t payloadKey[kPayloadKeySize];
    // Needs the header deciphered, since the flags and command choose the key. Unlike in
    // sealPacket(), the provider's own error code is replaced by kPacketNoKey.
    if (getPacketKey(packet, payloadKey, provider) < 0) {
        return kPacketNoKey;
    }
    blowfishDecrypt(payloadKey, sizeof payloadKey, packet + packet_offset::kPayload, total - kPacketHeaderSize);
    return 0;
}

} // namespace purchase
