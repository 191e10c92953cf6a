#pragma once
// The engine's AES wrapper over OpenSSL's EVP interface: a pass phrase and a
// salt become a cipher key and IV, then byte buffers are enciphered. The HTTP
// body encryption uses the defaults (cipher kind 0, aes-256-ctr, with the
// SHA-256 seed set-up). OpenSSL errors are collected after every EVP call and
// written to the engine log at debug level. One thread uses an object at a
// time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <openssl/evp.h>

namespace dravel::fw::crypt {

class Aes {
public:
    using Bytes = std::vector<std::uint8_t>;
    static constexpr std::size_t kPassphraseSaltSize = 8;
    static constexpr std::size_t kMaxSeedSaltSize = 16;
    static constexpr std::size_t kRandomPassphraseSize = 32;
    static constexpr std::int32_t kBytesToKeyIterations = 2048;
    // The digest kind of Whirlpool, from OpenSSL's legacy provider.
    static constexpr std::int32_t kWhirlpoolDigest = 14;

    static std::unique_ptr<Aes> create();
    Aes();
    ~Aes();
    Aes(const Aes&) = delete;
    Aes& operator=(const Aes&) = delete;

    // Draws the salt from the key-byte source; false when it cannot, or when
    // the set-up fails.
    bool setPassphrase(const Bytes& passphrase);
    // EVP_BytesToKey over the cipher and digest of the kinds, 2048 rounds.
    bool setPassphraseAndSalt(const Bytes& passphrase, const std::array<std::uint8_t, kPassphraseSaltSize>& salt);
    bool setRandomPassphrase();
    bool setKeySeed(const Bytes& passphrase);
    // Keeps the first min(count, 16) salt bytes; SHA-256 rounds over
    // pass phrase and salt give key and IV.
    bool setKeySeedAndSalt(const Bytes& passphrase, const std::uint8_t* salt, std::size_t count);

    // The ciphertext; empty on failure, and for an empty input.
    Bytes encrypt(const Bytes& input);
    // The same ciphertext appended to `output`, which is left as it was on
    // failure: a caller that sends it behind other bytes saves a copy.
    bool encryptAppend(const Bytes& input, Bytes& output);

    // The cipher of the kinds 0 to 29, null for any other.
    const EVP_CIPHER* getCipher() const;
    std::size_t getProperKeySize() const;

    void setCipherKind(std::int32_t kind) { cipherKind_ = kind; }
    void setDigestKind(std::int32_t kind) { digestKind_ = kind; }
    std::int32_t cipherKind() const { return cipherKind_; }
    std::int32_t digestKind() const { return digestKind_; }
    std::int32_t keyLength() const { return keyLength_; }
    std::int32_t ivLength() const { return ivLength_; }
    std::int32_t blockSize() const { return blockSize_; }
    std::int32_t iterationCount() const { return iterationCount_; }
    const std::array<std::uint8_t, 64>& key() const { return key_; }
    const std::array<std::uint8_t, 16>& iv() const { return iv_; }
    const Bytes& passphrase() const { return passphrase_; }
    const Bytes& salt() const { return salt_; }
    std::uint32_t lastError() const { return lastError_; }
    const std::string& errorText() const { return errorText_; }
    const std::string& operation() const { return operation_; }

private:
    const EVP_MD* getDigest() const;
    void clearSetup();
    bool deriveBytesToKey();
    bool deriveSha256();
    bool encryptInit();
    bool encryptUpdate(const Bytes& input, Bytes& output, std::size_t& written, std::size_t& room);
    bool encryptFinal(Bytes& output, std::size_t& written, std::size_t& room);
    // True when the call's count fits the room left; shrinks the room.
    bool takeCount(int count, std::size_t& written, std::size_t& room);
    void checkErrors(const char* operation);
    void logError() const;

    std::int32_t cipherKind_ = 0;
    std::int32_t digestKind_ = 0;
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> encryptContext_;
    std::array<std::uint8_t, 16> iv_{};
    std::array<std::uint8_t, 64> key_{};
    std::int32_t keyLength_ = 0;
    std::int32_t ivLength_ = 0;
    std::int32_t blockSize_ = 0;
    Bytes passphrase_;
    Bytes salt_;
    std::int32_t iterationCount_ = kBytesToKeyIterations;
    std::uint32_t lastError_ = 0;
    std::string errorText_;
    std::string operation_;
};

} // namespace dravel::fw::crypt
