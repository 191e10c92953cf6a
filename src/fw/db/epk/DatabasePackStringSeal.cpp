// Sealing string-store records with a key prepared once.
#include "DatabasePackStringSeal.h"

#include <climits>
#include <cstring>

#include "dravel/fw/db/DatabasePackConstants.h"
#include "dravel/fw/util/BigEndian.h"
#include "purchase/CipherConstants.h"
#include "purchase/EncryptedFile.h"

namespace dravel::fw::db {

namespace {

using purchase::EncryptedFile;

constexpr std::size_t kMd5BlockSize = 64;
static_assert(kDatabasePackStringKeySize <= kMd5BlockSize, "an HMAC key longer than a block is hashed first");

// The upper bound exists because sizes are returned as int, where negative values are errors.
bool validTotal(std::size_t total)
{
    return total % 4 == 0 && total >= EncryptedFile::kTrailerSize && total <= std::size_t(INT_MAX);
}

// Every byte compared, so a wrong tag takes as long as a right one.
bool sameTag(const std::uint8_t* a, const std::uint8_t* b)
{
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < EncryptedFile::kTagSize; ++i) {
        difference |= a[i] ^ b[i];
    }
    return difference == 0;
}

// Hashes the zero-padded key XORed with the pad byte. This is exactly one MD5 block, so the
// resulting state can be copied and continued for each record. The pads 0x36 and 0x5c used by the
// constructor are those of standard HMAC.
MD5 paddedKeyState(std::uint8_t pad)
{
    std::uint8_t block[kMd5BlockSize];
    std::memset(block, pad, sizeof block);
    for (std::size_t i = 0; i < kDatabasePackStringKeySize; ++i) {
        block[i] = std::uint8_t(kDatabasePackStringKey[i]) ^ pad;
    }
    MD5 state;
    MD5::update(state, block, kMd5BlockSize);
    return state;
}

} // namespace

const DatabasePackStringSeal& DatabasePackStringSeal::instance()
{
    // A function-local static is initialised once even when threads race here; afterwards only
    // const methods touch it.
    static const DatabasePackStringSeal seal;
    return seal;
}

DatabasePackStringSeal::DatabasePackStringSeal() : inner_(paddedKeyState(0x36)), outer_(paddedKeyState(0x5c))
{
    purchase::Blowfish::setKey(cipher_, reinterpret_cast<const std::uint8_t*>(kDatabasePackStringKey),
                               kDatabasePackStringKeySize);
}

// Continues copies of the prepared states, leaving the shared ones unchanged for other threads.
// The inner hash covers the cipher bytes, the trailer bytes before the tag and then a fixed text;
// `out` receives 16 bytes.
void DatabasePackStringSeal::tag(const std::uint8_t* sealed, std::size_t cipherLength, std::uint8_t* out) const
{
    MD5 inner = inner_;
    MD5::update(inner, sealed, std::int32_t(cipherLength + EncryptedFile::kTagOffset));
    MD5::update(inner, purchase::constants::kSealedFileText, std::int32_t(purchase::constants::kSealedFileTextSize));
    std::uint8_t innerDigest[16];
    MD5::final(inner, innerDigest);
    MD5 outer = outer_;
    MD5::update(outer, innerDigest, sizeof innerDigest);
    MD5::final(outer, out);
}

// Works in place: the plain bytes stand at the front of `buffer`, and `total` includes the
// trailer. On a size error the buffer is left untouched.
int DatabasePackStringSeal::seal(std::uint8_t* buffer, std::size_t total, std::size_t plainLength) const
{
    // validTotal comes first so that the subtraction can't wrap below zero.
    if (!validTotal(total) || plainLength > total - EncryptedFile::kTrailerSize) {
        return EncryptedFile::kErrorSize;
    }
    const std::size_t cipherLength = total - EncryptedFile::kTrailerSize;
    std::uint8_t* trailer = buffer + cipherLength;
    // The gap after the plain text is zeroed, so no leftover bytes are sealed with it.
    std::memset(buffer + plainLength, 0, cipherLength - plainLength);
    std::memset(trailer, 0, EncryptedFile::kTrailerSize);
    be::put32(trailer + EncryptedFile::kPlainLengthOffset, std::uint32_t(plainLength));
    purchase::Blowfish::processBuffer(cipher_, buffer, cipherLength, purchase::Blowfish::encryptBlock);
    // Must follow both the encryption and the filling of the trailer, because open computes the
    // tag over the stored cipher bytes before it decrypts anything.
    tag(buffer, cipherLength, trailer + EncryptedFile::kTagOffset);
    return int(total);
}

// Returns the plain length, or a negative error with the buffer still sealed, since decryption
// starts only after the checks pass. The tag is computed into a local buffer to be compared with
// the stored one.
int DatabasePackStringSeal::open(std::uint8_t* buffer, std::size_t total) const
{
    if (!validTotal(total)) {
        return EncryptedFile::kErrorSize;
    }
    const std::size_t cipherLength = total - EncryptedFile::kTrailerSize;
    std::uint8_t* trailer = buffer + cipherLength;
    std::uint8_t expected[EncryptedFile::kTagSize];
    tag(buffer, cipherLength, expected);
    const std::uint32_t plainLength = be::get32(trailer + EncryptedFile::kPlainLengthOffset);
    if (!sameTag(expected, trailer + EncryptedFile::kTagOffset) || plainLength > cipherLength) {
        return EncryptedFile::kErrorTag;
    }
    purchase::Blowfish::processBuffer(cipher_, buffer, cipherLength, purchase::Blowfish::decryptBlock);
    std::memset(trailer, 0, EncryptedFile::kPlainLengthOffset);
    return int(plainLength);
}

} // namespace dravel::fw::db
