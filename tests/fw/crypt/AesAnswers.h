#pragma once
// Known answers of the AES set-ups, computed with OpenSSL's own calls: the
// SHA-256 derivation of key and IV from a pass phrase and a salt, and bare
// EVP encryption over a whole buffer.
#include <cstdint>
#include <string>
#include <vector>

#include <openssl/evp.h>

namespace dravel::test::crypt {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline Bytes sha256(const Bytes& data)
{
    Bytes digest(32);
    EVP_Digest(data.data(), data.size(), digest.data(), nullptr, EVP_sha256(), nullptr);
    return digest;
}

inline Bytes joined(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

struct KeyAndIv {
    Bytes key; // 32 bytes
    Bytes iv;  // 16 bytes
};

// D1 = SHA-256(pass | salt) is the key; the IV is the front of
// D2 = SHA-256(D1 | pass | salt).
inline KeyAndIv sha256KeyAndIv(const Bytes& passphrase, const Bytes& salt)
{
    const Bytes material = joined(passphrase, salt);
    const Bytes first = sha256(material);
    const Bytes second = sha256(joined(first, material));
    return {first, Bytes(second.begin(), second.begin() + 16)};
}

// One EVP pass of `cipher` over the whole input (encryption, or CTR's
// decryption, which is the same).
inline Bytes evpEncrypt(const EVP_CIPHER* cipher, const Bytes& key, const Bytes& iv, const Bytes& input)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    Bytes out(input.size() + 32);
    int written = 0;
    int last = 0;
    EVP_EncryptInit_ex(context, cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data());
    EVP_EncryptUpdate(context, out.data(), &written, input.data(), static_cast<int>(input.size()));
    EVP_EncryptFinal_ex(context, out.data() + written, &last);
    EVP_CIPHER_CTX_free(context);
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

} // namespace dravel::test::crypt
