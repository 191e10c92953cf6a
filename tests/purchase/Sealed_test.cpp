// Sealed buffers: trailer layout, keyed tag and refusal of damaged, foreign
// or wrongly keyed buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "dravel/fw/util/BigEndian.h"
#include "purchase/Blowfish.h"
#include "purchase/CipherConstants.h"
#include "purchase/EncryptedFile.h"

namespace {

using purchase::EncryptedFile;
using Bytes = std::vector<std::uint8_t>;

const std::string kKey = "user-0001";

Bytes plainOf(std::size_t length)
{
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = std::uint8_t('a' + i % 26);
    }
    return bytes;
}

// A buffer of `total` bytes holding `plain` at its start, the rest garbage
// (sealing must zero it).
Bytes bufferFor(const Bytes& plain, std::size_t total)
{
    Bytes buffer(total, 0xCD);
    std::copy(plain.begin(), plain.end(), buffer.begin());
    return buffer;
}

// The tag as OpenSSL's one-shot HMAC computes it over the same input.
Bytes referenceTag(const std::string& key, const Bytes& sealed)
{
    const std::size_t cipherLength = sealed.size() - EncryptedFile::kTrailerSize;
    // The tag covers all that precedes it, the ciphertext and the first 32 trailer bytes, and then
    // the constant text, which is not stored in the buffer. The stored tag is not read, so this
    // also works before one is written.
    Bytes input(sealed.begin(), sealed.begin() + std::ptrdiff_t(cipherLength + EncryptedFile::kTagOffset));
    input.insert(input.end(), purchase::constants::kSealedFileText,
                 purchase::constants::kSealedFileText + purchase::constants::kSealedFileTextSize);
    Bytes tag(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    HMAC(EVP_md5(), key.data(), int(key.size()), input.data(), input.size(), tag.data(), &length);
    // The vector had room for the largest digest; HMAC reports 16 bytes for MD5.
    tag.resize(length);
    return tag;
}

TEST(Sealed, RoundTripKeepsDataAndZeroesTrailerHead)
{
    for (std::size_t length : {0u, 1u, 5u, 8u, 13u, 100u}) {
        for (std::size_t granule : {4u, 8u}) {
            SCOPED_TRACE(std::to_string(length) + " bytes, rounded to " + std::to_string(granule));
            const Bytes plain = plainOf(length);
            // Rounds up to the granule: 100 bytes give a region of 100 for 4 and 104 for 8, so
            // with 4 the region can end in half of an 8-byte cipher block. Length 0 leaves the
            // trailer alone, 48 bytes in all.
            const std::size_t total = (length + granule - 1) / granule * granule + EncryptedFile::kTrailerSize;
            Bytes buffer = bufferFor(plain, total);
            ASSERT_EQ(EncryptedFile::encrypt(kKey.data(), kKey.size(), buffer.data(), total, length), int(total));
            ASSERT_EQ(EncryptedFile::decrypt(kKey.data(), kKey.size(), buffer.data(), total), int(length));
            EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + std::ptrdiff_t(length)), plain);
            const std::size_t trailer = total - EncryptedFile::kTrailerSize;
            // The 0xCD filler must be gone: for 13 bytes rounded to 16, the 3 padding bytes and
            // the first 16 trailer bytes make 19 zeros.
            EXPECT_EQ(Bytes(buffer.begin() + std::ptrdiff_t(length), buffer.begin() + std::ptrdiff_t(trailer + 16)),
                      Bytes(trailer + 16 - length, 0));
        }
    }
}

TEST(Sealed, TrailerLayout)
{
    const Bytes plain = plainOf(13);
    const std::size_t total = 16 + EncryptedFile::kTrailerSize;
    Bytes sealed = bufferFor(plain, total);
    ASSERT_EQ(EncryptedFile::encrypt(kKey.data(), kKey.size(), sealed.data(), total, plain.size()), int(total));

    // The region is the zero-padded data enciphered with the caller's key.
    Bytes expectedCipher = plain;
    expectedCipher.resize(16, 0);
    purchase::blowfishEncrypt(kKey.data(), kKey.size(), expectedCipher.data(), expectedCipher.size());
    EXPECT_EQ(Bytes(sealed.begin(), sealed.begin() + 16), expectedCipher);

    // Only the region is enciphered; the trailer stays readable, with the length in bytes 16 to 19
    // and the tag in bytes 32 to 47.
    const std::uint8_t* trailer = sealed.data() + 16;
    EXPECT_EQ(Bytes(trailer, trailer + 16), Bytes(16, 0));
    EXPECT_EQ(dravel::fw::be::get32(trailer + 16), 13u);
    EXPECT_EQ(Bytes(trailer + 20, trailer + 32), Bytes(12, 0));
    EXPECT_EQ(Bytes(trailer + 32, trailer + 48), referenceTag(kKey, sealed));
}

TEST(Sealed, BadSizesAreRefusedUntouched)
{
    // 50 and 51 are not multiples of 4; 44 and 0 are too small for the 48-byte trailer. The spare
    // byte below keeps the buffer non-empty for a total of 0.
    for (std::size_t total : {50u, 51u, 44u, 0u}) {
        SCOPED_TRACE(total);
        Bytes buffer(total + 1, 0x11);
        const Bytes before = buffer;
        EXPECT_EQ(EncryptedFile::encrypt(kKey.data(), kKey.size(), buffer.data(), total, 0), EncryptedFile::kErrorSize);
        EXPECT_EQ(EncryptedFile::decrypt(kKey.data(), kKey.size(), buffer.data(), total), EncryptedFile::kErrorSize);
        EXPECT_EQ(buffer, before);
    }
    // The data must fit in front of the trailer.
    Bytes buffer(56, 0);
    // 56 bytes leave a region of 8, so 9 bytes of data cannot fit.
    EXPECT_EQ(EncryptedFile::encrypt(kKey.data(), kKey.size(), buffer.data(), 56, 9), EncryptedFile::kErrorSize);
}

TEST(Sealed, DamagedOrForeignBuffersAreRefusedUntouched)
{
    const Bytes plain = plainOf(20);
    const std::size_t total = 24 + EncryptedFile::kTrailerSize;
    Bytes sealed = bufferFor(plain, total);
    ASSERT_EQ(EncryptedFile::encrypt(kKey.data(), kKey.size(), sealed.data(), total, plain.size()), int(total));

    struct Case {
        const char* what;
        std::size_t flippedByte; // total for none
        std::string key;
    };
    // With 20 data bytes the region is 24, so byte 23 is padding, yet the tag covers it. Byte 24 +
    // 19 is the low byte of the big-endian length. An index equal to total means no damage, only a
    // different key.
    const Case cases[] = {
        {"first ciphertext byte", 0, kKey},
        {"last ciphertext byte", 23, kKey},
        {"plain length", 24 + 19, kKey},
        {"first tag byte", 24 + 32, kKey},
        {"last tag byte", total - 1, kKey},
        // Another user's key: the tag is keyed, so this is not garbage but a refusal.
        {"another key", total, "user-0002"},
        {"empty key", total, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes buffer = sealed;
        if (c.flippedByte < total) {
            buffer[c.flippedByte] ^= 0x01;
        }
        const Bytes before = buffer;
        // The tag is checked before anything is deciphered in place, which is why a refusal leaves
        // the buffer as it was.
        EXPECT_EQ(EncryptedFile::decrypt(c.key.data(), c.key.size(), buffer.data(), total), EncryptedFile::kErrorTag);
        EXPECT_EQ(buffer, before);
    }
}

TEST(Sealed, RecordedLengthBeyondTheRegionIsRefused)
{
    // A correctly tagged trailer whose plain length does not fit the region,
    // as a sealer with the right key but a bad length would write it.
    const std::size_t total = 8 + EncryptedFile::kTrailerSize;
    Bytes sealed(total, 0);
    purchase::blowfishEncrypt(kKey.data(), kKey.size(), sealed.data(), 8);
    // The low byte of the length: 9 for a region of 8. It must be set before the tag is computed,
    // since the tag covers it; otherwise the refusal would come from a wrong tag and the length
    // check would go untested.
    sealed[8 + 19] = 9;
    const Bytes tag = referenceTag(kKey, sealed);
    std::memcpy(sealed.data() + 8 + 32, tag.data(), tag.size());
    const Bytes before = sealed;
    EXPECT_EQ(EncryptedFile::decrypt(kKey.data(), kKey.size(), sealed.data(), total), EncryptedFile::kErrorTag);
    EXPECT_EQ(sealed, before);
}

TEST(Sealed, EmptyKeyIsAKey)
{
    const Bytes plain = plainOf(4);
    Bytes buffer = bufferFor(plain, 52);
    // 52 is 4 data bytes plus the 48-byte trailer. A key length of 0 works as long as both sides
    // use it.
    ASSERT_EQ(EncryptedFile::encrypt("", 0, buffer.data(), 52, 4), 52);
    ASSERT_EQ(EncryptedFile::decrypt("", 0, buffer.data(), 52), 4);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4), plain);
}

} // namespace
