// The EVP ciphers and digests by kind. The kinds are the numbers callers
// store, so the tables keep their order and their repeated entries.
#include <array>

#include "dravel/fw/crypt/Aes.h"
#include "dravel/fw/util/Assert.h"
#include "fw/crypt/LegacyDigest.h"

namespace dravel::fw::crypt {
namespace {

using CipherMaker = const EVP_CIPHER* (*)();

constexpr std::array<CipherMaker, 30> kCiphers = {
    EVP_aes_256_ctr,  EVP_aes_128_cbc,  EVP_aes_192_cbc,  EVP_aes_256_cbc,  EVP_aes_256_ctr,  EVP_aes_192_ctr,
    EVP_aes_256_ctr,  EVP_aes_128_ecb,  EVP_aes_192_ecb,  EVP_aes_256_ecb,  EVP_aes_128_cfb1, EVP_aes_192_cfb1,
    EVP_aes_256_cfb1, EVP_aes_128_cfb8, EVP_aes_192_cfb8, EVP_aes_256_cfb8, EVP_aes_128_cfb,  EVP_aes_192_cfb,
    EVP_aes_256_cfb,  EVP_aes_256_ofb,  EVP_aes_192_ofb,  EVP_aes_256_ofb,  EVP_aes_256_ccm,  EVP_aes_192_ccm,
    EVP_aes_256_ccm,  EVP_aes_256_gcm,  EVP_aes_192_gcm,  EVP_aes_256_gcm,  EVP_aes_256_xts,  EVP_aes_256_xts,
};

} // namespace

const EVP_CIPHER* Aes::getCipher() const
{
    if (cipherKind_ < 0 || static_cast<std::size_t>(cipherKind_) >= kCiphers.size()) {
        return nullptr;
    }
    return kCiphers[static_cast<std::size_t>(cipherKind_)]();
}

std::size_t Aes::getProperKeySize() const
{
    const EVP_CIPHER* cipher = getCipher();
    return cipher != nullptr ? static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher)) : 0;
}

// Kinds 1 and 3 to 6 name digests this engine never had; Debian's OpenSSL is
// built without MDC2, so kind 12 has none either. Whirlpool (14) lives in
// OpenSSL's legacy provider, which the default library context lacks.
const EVP_MD* Aes::getDigest() const
{
    switch (digestKind_) {
    case 0:
    case 9:
        return EVP_sha256();
    case 2:
        return EVP_md5();
    case 7:
        return EVP_sha1();
    case 8:
        return EVP_sha224();
    case 10:
        return EVP_sha384();
    case 11:
        return EVP_sha512();
    case 13:
        return EVP_ripemd160();
    case kWhirlpoolDigest:
        return whirlpoolDigest().digest();
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
        DRAVEL_ASSERT(false);
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace dravel::fw::crypt
