// The library's block cipher and packet digests, pinned with values from an
// independent model of the cipher (overlapping S tables, XOR in the round
// function, big-endian halves) and of the digests' byte order:
// tools/cipher_model/model.py recomputes them (CTest tools.cipher_model).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "purchase/Blowfish.h"
#include "purchase/KeyDigest.h"

namespace {

// Writes two lowercase digits per byte, high half first and with the leading zero kept, so byte
// 0x0f gives "0f" and 16 bytes give 32 characters.
std::string hex(const std::uint8_t* bytes, std::size_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

// Fills the buffer with 0, 1, 2 and so on, giving each position its own value up to 256 bytes;
// beyond that the cast to 8 bits would wrap round to 0.
std::vector<std::uint8_t> counting(std::size_t length)
{
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = std::uint8_t(i);
    }
    return bytes;
}

TEST(Cipher, EncryptMatchesReferenceValuesAndDecryptInverts)
{
    struct Case {
        std::string key;
        std::vector<std::uint8_t> plain;
        const char* expected;
    };
    const Case cases[] = {
        {"key", counting(16), "e9fd5415ec1ee1f749a3c9a3fe1f0f4a"},
        // An empty key leaves the fixed P words unmixed (no key bytes to cycle).
        {"", std::vector<std::uint8_t>(8, 0), "a8f846b8fa14add0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key '" + c.key + "'");
        // Encryption works in place, so it runs on a copy and c.plain stays intact for the
        // comparison after decryption.
        std::vector<std::uint8_t> data = c.plain;
        purchase::blowfishEncrypt(c.key.data(), c.key.size(), data.data(), data.size());
        EXPECT_EQ(hex(data.data(), data.size()), c.expected);
        purchase::blowfishDecrypt(c.key.data(), c.key.size(), data.data(), data.size());
        EXPECT_EQ(data, c.plain);
    }
}

// One key setup serves all 64 rounds, so the block functions must give matching results from the
// same context however often it has been used.
TEST(Cipher, BlockFunctionsInvertEachOtherUnderLongKeys)
{
    const std::vector<std::uint8_t> key = counting(128);
    purchase::Blowfish::Context context;
    purchase::Blowfish::setKey(context, key.data(), key.size());
    for (std::uint32_t seed = 0; seed < 64; ++seed) {
        // Unsigned products wrap modulo 2^32. Seed 0 gives left 0 and right 0x7A143595, seed 1
        // gives left 0x9E3779B9; both multipliers are odd, so no two seeds share a half.
        std::uint32_t left = seed * 0x9E3779B9u;
        std::uint32_t right = ~seed * 0x85EBCA6Bu;
        const std::uint32_t originalLeft = left;
        const std::uint32_t originalRight = right;
        purchase::Blowfish::encryptBlock(context, left, right);
        // Without this check, a pair of functions that did nothing would pass as inverses.
        EXPECT_FALSE(left == originalLeft && right == originalRight);
        purchase::Blowfish::decryptBlock(context, left, right);
        EXPECT_EQ(left, originalLeft);
        EXPECT_EQ(right, originalRight);
    }
}

TEST(Cipher, ProcessBufferLeavesTrailingPartialBlock)
{
    struct Case {
        std::size_t length;
        std::size_t changedPrefix;
    };
    // The changed prefix is the length rounded down to whole 8-byte blocks: of 13 bytes, 0 to 7
    // are encrypted and 8 to 12 keep their values.
    for (const Case c : {Case{13, 8}, Case{7, 0}, Case{16, 16}, Case{0, 0}}) {
        SCOPED_TRACE(c.length);
        std::vector<std::uint8_t> data = counting(c.length);
        purchase::blowfishEncrypt("k", 1, data.data(), data.size());
        const std::vector<std::uint8_t> original = counting(c.length);
        // Blocks are compared one at a time, so at length 16 an untouched second block cannot hide
        // behind a changed first one. A prefix of 0 skips the loop.
        for (std::size_t offset = 0; offset < c.changedPrefix; offset += 8) {
            EXPECT_NE(std::vector<std::uint8_t>(data.begin() + offset, data.begin() + offset + 8),
                      std::vector<std::uint8_t>(original.begin() + offset, original.begin() + offset + 8));
        }
        EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + c.changedPrefix, data.end()),
                  std::vector<std::uint8_t>(original.begin() + c.changedPrefix, original.end()));
    }
}

TEST(Cipher, DigestsMatchReferenceValues)
{
    std::uint8_t digest[purchase::kDigestSize];
    // Bytes of the number enter in the order bits 8-15, 24-31, 16-23, 0-7.
    purchase::keyDigest(0x01020304u, digest);
    // In that byte order 0x01020304 enters as 03, 01, 02, 04. The digest is an array here, not a
    // pointer, so sizeof covers it whole; the 32 expected digits require a size of 16 bytes.
    EXPECT_EQ(hex(digest, sizeof digest), "57f1ad9b80b4bc5ff506c5c3650aa771");
    purchase::packetDigest(digest, "abc", 3);
    EXPECT_EQ(hex(digest, sizeof digest), "574f4394215fe3976840f34395e845ff");
}

} // namespace
