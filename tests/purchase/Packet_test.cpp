// Sealing and opening of server packets, with a fake payload-key provider.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dravel/fw/util/BigEndian.h"
#include "purchase/Blowfish.h"
#include "purchase/Client.h"
#include "purchase/KeyDigest.h"
#include "purchase/Packet.h"

namespace {

using PacketBytes = std::array<std::uint8_t, purchase::kPacketMaxSize>;
namespace offset = purchase::packet_offset;

// The fill byte of the one account id the provider accepts; a test gets an unknown account by
// passing makePacket another byte such as 0x11.
const std::uint8_t kKnownAccount = 0x5A;

// Knows one account (id bytes all kKnownAccount); its key is derived from the
// record's second half so a wrong record gives a wrong key.
class FakeKeyProvider final : public purchase::IPacketEncryptKeyAccess {
public:
    // Fails with -7 and a zeroed key at the first id byte that differs, so a test can recognise
    // that value when sealPacket passes it on. Calls are counted before the check, so failed
    // lookups count too.
    int getPacketKey(const std::uint8_t* accountRecord, std::uint8_t* keyOut) override
    {
        ++calls;
        for (std::size_t i = 0; i < purchase::kAccountIdSize; ++i) {
            if (accountRecord[i] != kKnownAccount) {
                std::memset(keyOut, 0, purchase::kPayloadKeySize);
                return -7;
            }
        }
        for (std::size_t i = 0; i < purchase::kPayloadKeySize; ++i) {
            // The index wraps every 16 bytes and so stays in the record's second half. Adding i
            // keeps equal record bytes from giving equal key bytes: a 3 in record bytes 16 and 17
            // gives 21 and 22.
            keyOut[i] = std::uint8_t(accountRecord[16 + i % 16] * 7 + i);
        }
        return 0;
    }
    int calls = 0;
};

void putBigEndian32(std::uint8_t* bytes, std::uint32_t value)
{
    bytes[0] = std::uint8_t(value >> 24);
    bytes[1] = std::uint8_t(value >> 16);
    bytes[2] = std::uint8_t(value >> 8);
    bytes[3] = std::uint8_t(value);
}

// A request of `command` for the known account with a patterned payload; the
// three commands with an embedded length get a small one.
PacketBytes makePacket(std::uint32_t command, std::uint8_t account = kKnownAccount)
{
    PacketBytes packet{};
    for (std::size_t i = 0; i < packet.size(); ++i) {
        // The pattern goes in first because the header fields and embedded lengths below overwrite
        // parts of it. It shifts with the command and wraps at 256: for command 20, byte 1 is 51
        // and byte 8 is 12.
        packet[i] = std::uint8_t(i * 31 + command);
    }
    putBigEndian32(packet.data() + offset::kCommand, command);
    putBigEndian32(packet.data() + offset::kResult, 0xFFFFFFF0u);
    // Clears what the pattern left here; a stray bit 0 would select the fixed key and bypass the
    // provider.
    packet[offset::kFlags] = 0;
    // Only the id half is overwritten. The other 16 record bytes keep the pattern, so the
    // provider's key differs from command to command.
    std::memset(packet.data() + offset::kAccountRecord, account, purchase::kAccountIdSize);
    std::uint8_t* payload = packet.data() + offset::kPayload;
    // The pattern would be read as a huge length here. With 100, command 15 has 134 payload bytes,
    // which fits the buffer.
    if (command == 15 || command == 35) {
        putBigEndian32(payload, 100);
    } else if (command == 24) {
        putBigEndian32(payload + 8, 10);
    }
    return packet;
}

// Registration is process-wide, so TearDown removes the pointer before provider_ dies with the
// fixture. Each test gets a new fixture, hence a call count starting at 0.
class Packet : public ::testing::Test {
protected:
    void SetUp() override { purchase::registerPacketEncryptKeyAccess(&provider_); }
    void TearDown() override { purchase::registerPacketEncryptKeyAccess(nullptr); }

    FakeKeyProvider provider_;
};

TEST_F(Packet, PayloadSizeByCommand)
{
    struct Case {
        std::uint32_t command;
        std::uint32_t embedded; // big-endian at the command's length field
        std::uint64_t expected;
    };
    // Commands without a known size, such as 126 and 1000, give 0. The last row needs a 64-bit
    // sum: 34 + 4294967295 is 4294967329, which in 32 bits would wrap to 33 and look like a tiny
    // payload.
    const Case cases[] = {
        {0, 0, 1},     {3, 0, 1},     {5, 0, 4},
        {4, 0, 8},     {68, 0, 16},   {78, 0, 24},
        {8, 0, 68},    {7, 0, 160},   {69, 0, 160},
        {82, 0, 1308}, {85, 0, 1302}, {125, 0, 8},
        {126, 0, 0},   {1000, 0, 0},  {15, 100, 134},
        {24, 10, 36},  {35, 7, 49},   {15, 0xFFFFFFFFu, 34 + std::uint64_t(0xFFFFFFFFu)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::uint8_t payload[16] = {};
        putBigEndian32(payload + (c.command == 24 ? 8 : 0), c.embedded);
        EXPECT_EQ(purchase::packetPayloadSize(payload, c.command), c.expected);
    }
}

TEST_F(Packet, SealOpenEveryCode)
{
    purchase::setPacketPlatformByte(2);
    for (std::uint32_t command = 0; command <= 125; ++command) {
        SCOPED_TRACE(command);
        const PacketBytes original = makePacket(command);
        PacketBytes packet = original;
        // Taken from the clear copy, because sealing works in place and would hide an embedded
        // length.
        const std::uint64_t payloadSize = purchase::packetPayloadSize(original.data() + offset::kPayload, command);
        const int total = purchase::sealPacket(packet.data());
        ASSERT_EQ(total, int(payloadSize + purchase::kPacketHeaderSize));
        EXPECT_NE(0, std::memcmp(packet.data() + 32, original.data() + 32, 32)) << "header left in clear";

        ASSERT_EQ(purchase::openPacket(packet.data(), std::size_t(total)), 0);
        EXPECT_EQ(dravel::fw::be::get32(packet.data() + offset::kTotal), std::uint32_t(total));
        EXPECT_EQ(packet[offset::kVersion], purchase::kPacketFormatVersion);
        EXPECT_EQ(packet[offset::kPlatform], 2);
        // The first 16 bytes are left out of the comparison. After them a round trip may change
        // only what sealing fills in: bytes 20 to 23, 29 and 30. The break gives one failure per
        // command, not one per byte.
        for (int i = 16; i < total; ++i) {
            const bool filledBySeal = (i >= 20 && i < 24) || i == 29 || i == 30;
            if (!filledBySeal && packet[i] != original[i]) {
                ADD_FAILURE() << "byte " << i << " changed";
                break;
            }
        }
        // Bytes past the packet are not touched.
        EXPECT_EQ(0, std::memcmp(packet.data() + total, original.data() + total, packet.size() - total));
    }
    // The platform byte is a process-wide setting that ends up in the header; left at 2 it would
    // alter the exact bytes SealedBytesMatchReference expects.
    purchase::setPacketPlatformByte(0);
}

TEST_F(Packet, SealedBytesMatchReference)
{
    // Command 4 with flag bit 0: the fixed key, so no provider is needed.
    // The expected bytes come from tools/cipher_model/model.py.
    PacketBytes packet{};
    putBigEndian32(packet.data() + offset::kCommand, 4);
    packet[offset::kFlags] = purchase::kPacketFlagFixedKey;
    for (int i = 0; i < 32; ++i) {
        packet[offset::kAccountRecord + i] = std::uint8_t(i);
    }
    for (int i = 0; i < 8; ++i) {
        packet[offset::kPayload + i] = std::uint8_t(0xA0 + i);
    }
    ASSERT_EQ(purchase::sealPacket(packet.data()), 72);
    static const char kExpected[] =
        "995f889e8e4c085ea4363a6839a2476853c026c959e9e3662339fb4a9dddaeaafaef6f323a940800b295d1de90e74fae"
        "113bcfb18b04c6adec3914c0f211eba340a3724893b2e91a";
    std::string hex;
    for (int i = 0; i < 72; ++i) {
        static const char kDigits[] = "0123456789abcdef";
        hex += kDigits[packet[i] >> 4];
        hex += kDigits[packet[i] & 15];
    }
    EXPECT_EQ(hex, kExpected);
}

TEST_F(Packet, OpenRejectsDamagedPackets)
{
    const PacketBytes original = makePacket(20);
    PacketBytes sealed = original;
    const int total = purchase::sealPacket(sealed.data());
    ASSERT_EQ(total, 96);

    // Too large: refused before anything is deciphered.
    PacketBytes packet = sealed;
    EXPECT_EQ(purchase::openPacket(packet.data(), 1409), purchase::kPacketTooLarge);
    EXPECT_EQ(packet, sealed);

    packet = sealed;
    EXPECT_EQ(purchase::openPacket(packet.data(), std::size_t(total) - 8), purchase::kPacketSizeMismatch);

    packet = sealed;
    // Byte 80 lies past the 64-byte header, so the size check still passes and the digest is what
    // catches the change.
    packet[80] ^= 0x01; // a payload byte
    EXPECT_EQ(purchase::openPacket(packet.data(), std::size_t(total)), purchase::kPacketBadDigest);

    // Too short to hold even the total field.
    packet = sealed;
    EXPECT_EQ(purchase::openPacket(packet.data(), 20), purchase::kPacketTooShort);

    // A consistent total below the header size.
    std::uint8_t shortPacket[40] = {};
    putBigEndian32(shortPacket + offset::kTotal, 40);
    std::uint8_t headerKey[purchase::kDigestSize];
    // The header key is made from the total, so this hand-made header needs the key for 40.
    // openPacket then reads a total equal to the size passed and gets as far as the check against
    // the 64-byte header.
    purchase::keyDigest(40, headerKey);
    purchase::blowfishEncrypt(headerKey, sizeof headerKey, shortPacket, sizeof shortPacket);
    EXPECT_EQ(purchase::openPacket(shortPacket, sizeof shortPacket), purchase::kPacketTooShort);

    // No key for the account any more.
    purchase::registerPacketEncryptKeyAccess(nullptr);
    packet = sealed;
    EXPECT_EQ(purchase::openPacket(packet.data(), std::size_t(total)), purchase::kPacketNoKey);
}

TEST_F(Packet, PayloadKeySource)
{
    std::uint8_t key[purchase::kPayloadKeySize];
    // The account requests and their answers, and flag bit 0, use the fixed
    // key without asking the provider.
    for (std::uint32_t command : {6u, 7u, 68u, 69u}) {
        // The provider would refuse this account with -7, so a 0 here, with the call count still 0
        // below, shows it was not asked.
        const PacketBytes packet = makePacket(command, 0x11);
        EXPECT_EQ(purchase::getPacketKey(packet.data(), key), 0);
        EXPECT_EQ(0, std::memcmp(key, purchase::fixedPacketKey(), sizeof key));
    }
    PacketBytes flagged = makePacket(20, 0x11);
    flagged[offset::kFlags] = purchase::kPacketFlagFixedKey;
    EXPECT_EQ(purchase::getPacketKey(flagged.data(), key), 0);
    EXPECT_EQ(provider_.calls, 0);

    // Other commands ask the provider; its failure passes through the seal
    // unchanged.
    PacketBytes unknown = makePacket(20, 0x11);
    EXPECT_EQ(purchase::sealPacket(unknown.data()), -7);
    EXPECT_EQ(provider_.calls, 1);

    purchase::registerPacketEncryptKeyAccess(nullptr);
    // Filled with a nonzero value so the zeros below prove that the failing call clears the key.
    std::memset(key, 0xEE, sizeof key);
    EXPECT_EQ(purchase::getPacketKey(makePacket(20).data(), key), -1);
    EXPECT_EQ(key[0], 0);
    EXPECT_EQ(key[sizeof key - 1], 0);
}

TEST_F(Packet, FixedKeyIsASetting)
{
    // Copied out so the last line can put the same bytes back; other tests seal with this
    // process-wide key.
    std::array<std::uint8_t, purchase::kPayloadKeySize> saved;
    std::memcpy(saved.data(), purchase::fixedPacketKey(), saved.size());
    // Command 68: fixed key, 16 payload bytes (a 4-byte payload would stay in clear).
    const PacketBytes original = makePacket(68);
    PacketBytes packet = original;
    const int total = purchase::sealPacket(packet.data());
    ASSERT_GT(total, 0);

    std::array<std::uint8_t, purchase::kPayloadKeySize> other{};
    other.fill(0x42);
    purchase::setFixedPacketKey(other.data());
    PacketBytes reopened = packet;
    // Opening still succeeds with the wrong payload key, so the digest check does not depend on
    // that key; only the payload comes out different.
    ASSERT_EQ(purchase::openPacket(reopened.data(), std::size_t(total)), 0);
    EXPECT_NE(0, std::memcmp(reopened.data() + offset::kPayload, original.data() + offset::kPayload, total - 64));
    purchase::setFixedPacketKey(saved.data());
}

TEST_F(Packet, SealRefusesPayloadsThatCannotFit)
{
    PacketBytes packet = makePacket(15);
    // The payload would be 34 + 2000 = 2034 bytes and the packet 2098, beyond kPacketMaxSize. The
    // refusal comes before anything is written, so the packet stays as it was.
    putBigEndian32(packet.data() + offset::kPayload, 2000);
    const PacketBytes before = packet;
    EXPECT_EQ(purchase::sealPacket(packet.data()), purchase::kPacketTooLarge);
    EXPECT_EQ(packet, before);
}

} // namespace
