// Sealing and opening of buffers with a keyed tag.
#include "purchase/EncryptedFile.h"

#include <climits>
#include <cstring>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include "purchase/Blowfish.h"
#include "purchase/CipherConstants.h"
#include "dravel/fw/util/BigEndian.h"

namespace purchase {

namespace {

namespace be = dravel::fw::be;

// HMAC-MD5 over the ciphertext, the trailer's first 32 bytes (so the plain
// length is covered) and the fixed text. False when the MAC cannot be set up.
bool computeTag(const void* key, std::size_t keyLength, const std::uint8_t* sealed, std::size_t cipherLength,
                std::uint8_t tag[EncryptedFile::kTagSize])
{
    // A fetched algorithm is reference counted and must be released by its caller.
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr);
    if (mac == nullptr) {
        return false;
    }
    EVP_MAC_CTX* context = EVP_MAC_CTX_new(mac);
    // The context holds its own reference to the algorithm, so ours can go here, before the null
    // check, and neither path leaks it.
    EVP_MAC_free(mac);
    if (context == nullptr) {
        return false;
    }
    // OSSL_PARAM takes a non-const char pointer, hence a local array; the length 0 tells OpenSSL
    // to measure the string itself.
    char digestName[] = "MD5";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digestName, 0),
                                 OSSL_PARAM_construct_end()};
    // A null key would mean "keep the previous key"; an empty key is a key.
    static const std::uint8_t kNoKeyBytes[1] = {0};
    const auto* keyBytes = keyLength > 0 ? static_cast<const unsigned char*>(key) : kNoKeyBytes;
    std::size_t tagLength = 0;
    // The chain stops at the first step that fails, and the context is still freed below. The
    // trailer is read only up to kTagOffset, so the length field must be in place before this
    // runs, while the tag field itself is not covered.
    const bool ok =
        EVP_MAC_init(context, keyBytes, keyLength, params) == 1 && EVP_MAC_update(context, sealed, cipherLength) == 1 &&
        EVP_MAC_update(context, sealed + cipherLength, EncryptedFile::kTagOffset) == 1 &&
        EVP_MAC_update(context, reinterpret_cast<const unsigned char*>(constants::kSealedFileText),
                       constants::kSealedFileTextSize) == 1 &&
        EVP_MAC_final(context, tag, &tagLength, EncryptedFile::kTagSize) == 1 && tagLength == EncryptedFile::kTagSize;
    EVP_MAC_CTX_free(context);
    return ok;
}

// The upper bound exists because encrypt() and decrypt() return sizes as int.
bool validTotal(std::size_t total)
{
    return total % 4 == 0 && total >= EncryptedFile::kTrailerSize && total <= std::size_t(INT_MAX);
}

} // namespace

// Works in place on a buffer of `total` bytes: the first plainLength bytes are data, the last
// kTrailerSize bytes become the trailer, and whatever lies between is padding. Returns `total` on
// success.
int EncryptedFile::encrypt(const void* key, std::size_t keyLength, void* buffer, std::size_t total,
                           std::size_t plainLength)
{
    // validTotal() must be tested first: for a total below kTrailerSize the subtraction would wrap
    // to a huge value.
    if (!validTotal(total) || plainLength > total - kTrailerSize) {
        return kErrorSize;
    }
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    const std::size_t cipherLength = total - kTrailerSize;
    std::uint8_t* trailer = bytes + cipherLength;
    // Zeroed padding keeps leftover buffer contents from being sealed along with the data.
    std::memset(bytes + plainLength, 0, cipherLength - plainLength);
    std::memset(trailer, 0, kTrailerSize);
    // Big-endian, as decrypt() reads it back with get32: a length of 300 (0x12C) is stored as 0,
    // 0, 1, 44. Four bytes are enough because validTotal() caps the total at INT_MAX.
    trailer[kPlainLengthOffset] = std::uint8_t(plainLength >> 24);
    trailer[kPlainLengthOffset + 1] = std::uint8_t(plainLength >> 16);
    trailer[kPlainLengthOffset + 2] = std::uint8_t(plainLength >> 8);
    trailer[kPlainLengthOffset + 3] = std::uint8_t(plainLength);

    // Encipher first, tag second: the tag covers the ciphertext, so decrypt() can check it before
    // deciphering anything.
    blowfishEncrypt(key, keyLength, bytes, cipherLength);
    if (!computeTag(key, keyLength, bytes, cipherLength, trailer + kTagOffset)) {
        // Without a tag the buffer could never be opened: give the data back.
        blowfishDecrypt(key, keyLength, bytes, cipherLength);
        std::memset(trailer, 0, kTrailerSize);
        return kErrorTag;
    }
    return int(total);
}

// Returns the plain length, which may be 0. The buffer is written only after every check has
// passed, so an error leaves it as it was.
int EncryptedFile::decrypt(const void* key, std::size_t keyLength, void* buffer, std::size_t total)
{
    if (!validTotal(total)) {
        return kErrorSize;
    }
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    const std::size_t cipherLength = total - kTrailerSize;
    std::uint8_t* trailer = bytes + cipherLength;

    std::uint8_t tag[kTagSize];
    // CRYPTO_memcmp takes the same time wherever the first difference is, so timing does not
    // reveal how much of a tag matched.
    if (!computeTag(key, keyLength, bytes, cipherLength, tag) ||
        CRYPTO_memcmp(tag, trailer + kTagOffset, kTagSize) != 0) {
        return kErrorTag;
    }
    // Read only after the tag has matched, since the tag covers this field.
    const std::uint32_t plainLength = be::get32(trailer + kPlainLengthOffset);
    if (plainLength > cipherLength) {
        return kErrorTag;
    }
    // The padding is deciphered too; only the first plainLength bytes are the caller's data.
    blowfishDecrypt(key, keyLength, bytes, cipherLength);
    // Clears the trailer only up to the length field; the length and the tag stay in the buffer.
    std::memset(trailer, 0, kPlainLengthOffset);
    return int(plainLength);
}

} // namespace purchase
