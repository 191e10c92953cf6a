#pragma once
// Digests that OpenSSL 3 keeps in its legacy provider (Whirlpool), fetched
// from a library context of their own so the rest of the process keeps the
// default provider alone. Debian ships the provider as ossl-modules/legacy.so.
#include <openssl/evp.h>

#include <string>

namespace dravel::fw::crypt {

class LegacyDigest {
public:
    // Loads the legacy provider from `moduleDir` (OpenSSL's own module
    // folder when null) and fetches `name` from it.
    LegacyDigest(const char* name, const char* moduleDir);
    ~LegacyDigest();
    LegacyDigest(const LegacyDigest&) = delete;
    LegacyDigest& operator=(const LegacyDigest&) = delete;

    // Null when the provider or the digest is missing; `error` says which.
    const EVP_MD* digest() const { return digest_; }
    const std::string& error() const { return error_; }

private:
    OSSL_LIB_CTX* context_ = nullptr;
    OSSL_PROVIDER* legacy_ = nullptr;
    EVP_MD* digest_ = nullptr;
    std::string error_;
};

// The process's Whirlpool, loaded at its first use and kept until exit.
const LegacyDigest& whirlpoolDigest();

} // namespace dravel::fw::crypt
