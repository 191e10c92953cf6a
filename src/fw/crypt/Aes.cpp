// Key set-ups, encryption and the OpenSSL error trail of the AES wrapper.
#include "dravel/fw/crypt/Aes.h"

#include <algorithm>
#include <climits>

#include <openssl/err.h>

#include "dravel/fw/crypt/KeyBytes.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/crypt/LegacyDigest.h"

namespace dravel::fw::crypt {
namespace {

constexpr std::size_t kSha256Size = 32;
constexpr std::size_t kErrorTextSize = 256;

} // namespace

std::unique_ptr<Aes> Aes::create()
{
    return std::make_unique<Aes>();
}

// The context is allocated once and reused for each encryption; its deleter returns it to OpenSSL.
Aes::Aes() : encryptContext_(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free)
{
    if (encryptContext_) {
        EVP_CIPHER_CTX_reset(encryptContext_.get());
    }
}

Aes::~Aes() = default;

// Draws a new salt on each call, so the same passphrase leads to a different key. To derive the
// same key again, keep the salt and pass it to setPassphraseAndSalt(). If the draw fails, the
// earlier set-up stays as it was.
bool Aes::setPassphrase(const Bytes& passphrase)
{
    std::array<std::uint8_t, kPassphraseSaltSize> salt{};
    if (!drawKeyBytes(salt.data(), salt.size())) {
        return false;
    }
    return setPassphraseAndSalt(passphrase, salt);
}

bool Aes::setPassphraseAndSalt(const Bytes& passphrase, const std::array<std::uint8_t, kPassphraseSaltSize>& salt)
{
    // deriveBytesToKey() takes no arguments and reads the passphrase, salt and iteration count
    // from these members, so they must be set before the call.
    passphrase_ = passphrase;
    salt_.assign(salt.begin(), salt.end());
    iterationCount_ = kBytesToKeyIterations;
    return deriveBytesToKey();
}

// Draws twice, the passphrase here and the salt in setPassphrase(). If either draw fails, the
// method returns before the key and IV are touched.
bool Aes::setRandomPassphrase()
{
    Bytes passphrase(kRandomPassphraseSize);
    if (!drawKeyBytes(passphrase.data(), passphrase.size())) {
        return false;
    }
    return setPassphrase(passphrase);
}

// Works like setPassphrase() but derives through deriveSha256(), so the digest kind plays no part
// in the result.
bool Aes::setKeySeed(const Bytes& passphrase)
{
    std::array<std::uint8_t, kMaxSeedSaltSize> salt{};
    if (!drawKeyBytes(salt.data(), salt.size())) {
        return false;
    }
    return setKeySeedAndSalt(passphrase, salt.data(), salt.size());
}

bool Aes::setKeySeedAndSalt(const Bytes& passphrase, const std::uint8_t* salt, std::size_t count)
{
    passphrase_ = passphrase;
    // A longer salt is cut to kMaxSeedSaltSize, so salts that agree in those first bytes give the
    // same key. A count of 0 derives from the passphrase alone.
    salt_.assign(salt, salt + std::min(count, kMaxSeedSaltSize));
    // Here the count is a result, not an input: deriveSha256() replaces the 0 with the number of
    // rounds it ran.
    iterationCount_ = 0;
    return deriveSha256();
}

// Wipes the previous key before a new derivation, so that a failed set-up does not leave it in
// use: encryptAppend() refuses to run while blockSize_ is 0. The passphrase, salt and iteration
// count stay, because the derivation reads them next. OpenSSL's error queue is emptied too, or
// checkErrors() would blame the next call for older errors.
void Aes::clearSetup()
{
    key_.fill(0);
    iv_.fill(0);
    keyLength_ = 0;
    ivLength_ = 0;
    blockSize_ = 0;
    lastError_ = 0;
    errorText_.clear();
    operation_.clear();
    ERR_clear_error();
}

bool Aes::deriveBytesToKey()
{
    clearSetup();
    const EVP_MD* digest = getDigest();
    const EVP_CIPHER* cipher = getCipher();
    // OpenSSL reads the cipher's lengths before any check of its own: without
    // a cipher the call would read through a null pointer.
    if (digest == nullptr && digestKind_ == kWhirlpoolDigest) {
        debugPrint("[ERROR] Aes: digest kind 14 (whirlpool) needs OpenSSL's legacy provider: %s\n",
                   whirlpoolDigest().error().c_str());
        return false;
    }
    if (cipher == nullptr || digest == nullptr) {
        debugPrint("[ERROR] Aes: no cipher (kind %d) or digest (kind %d) for EVP_BytesToKey\n", cipherKind_,
                   digestKind_);
        return false;
    }
    // EVP_BytesToKey reads 8 bytes of salt and takes no length for it, so salt_ must hold at least
    // that many. It returns the key length in bytes, 32 for AES-256-CBC, or 0 on failure, and
    // fills key_ and iv_ in the same call.
    const int keySize = EVP_BytesToKey(cipher, digest, salt_.data(), passphrase_.data(),
                                       static_cast<int>(passphrase_.size()), iterationCount_, key_.data(), iv_.data());
    checkErrors("EVP_BytesToKey");
    if (keySize < 1) {
        return false;
    }
    DRAVEL_ASSERT(size_t(keySize) == getProperKeySize());
    // The lengths are set on success only, since encryptAppend() takes a block size above 0 as the
    // sign of a finished set-up.
    keyLength_ = keySize;
    ivLength_ = EVP_CIPHER_get_iv_length(cipher);
    blockSize_ = EVP_CIPHER_get_block_size(cipher);
    return true;
}

// The EVP_BytesToKey scheme with SHA-256, one round per digest and a salt of
// up to 16 bytes: D1 = H(pass | salt), Di = H(Di-1 | pass | salt).
bool Aes::deriveSha256()
{
    clearSetup();
    const EVP_CIPHER* cipher = getCipher();
    // Without a cipher both sizes are 0, so no round runs and blockSize_ stays 0. The method still
    // returns true, and the refusal comes later from encryptAppend().
    const std::size_t keySize = cipher != nullptr ? static_cast<std::size_t>(EVP_CIPHER_get_key_length(cipher)) : 0;
    const std::size_t ivSize = cipher != nullptr ? static_cast<std::size_t>(EVP_CIPHER_get_iv_length(cipher)) : 0;

    Bytes material = passphrase_;
    material.insert(material.end(), salt_.begin(), salt_.end());
    Bytes derived;
    Bytes round;
    std::int32_t rounds = 0;
    // AES-256-CBC needs 32 + 16 = 48 bytes. Two rounds give 64: the key takes the first 32, the IV
    // the next 16, and the last 16 are dropped.
    while (derived.size() < keySize + ivSize) {
        // On the first pass round is still empty, which gives D1 without a separate case.
        Bytes input = round;
        input.insert(input.end(), material.begin(), material.end());
        round.resize(kSha256Size);
        EVP_Digest(input.data(), input.size(), round.data(), nullptr, EVP_sha256(), nullptr);
        derived.insert(derived.end(), round.begin(), round.end());
        ++rounds;
    }
    // Both copies are capped at the size of their buffers, while the IV is still read from keySize
    // on, after the whole key.
    std::copy_n(derived.begin(), std::min(keySize, key_.size()), key_.begin());
    std::copy_n(derived.begin() + static_cast<std::ptrdiff_t>(keySize), std::min(ivSize, iv_.size()), iv_.begin());
    if (cipher != nullptr) {
        keyLength_ = static_cast<std::int32_t>(keySize);
        ivLength_ = static_cast<std::int32_t>(ivSize);
        blockSize_ = EVP_CIPHER_get_block_size(cipher);
    }
    iterationCount_ = rounds;
    return true;
}

// A failure yields an empty vector. Empty input in a mode such as CTR does so too, so a caller
// that must tell them apart needs encryptAppend().
Aes::Bytes Aes::encrypt(const Bytes& input)
{
    Bytes output;
    encryptAppend(input, output);
    return output;
}

bool Aes::encryptAppend(const Bytes& input, Bytes& output)
{
    // EVP counts in int: a larger input would be cut short without a word.
    if (input.size() > static_cast<std::size_t>(INT_MAX)) {
        debugPrint("[ERROR] Aes::encrypt: %zu bytes exceed one EVP call\n", input.size());
        return false;
    }
    if (!encryptInit()) {
        return false;
    }
    // Without a set-up there is no block size to size the output by.
    if (blockSize_ < 1) {
        debugPrint("[ERROR] Aes::encrypt: no key set up\n");
        return false;
    }
    const std::size_t start = output.size();
    const auto block = static_cast<std::size_t>(blockSize_);
    // Padding adds between one byte and a full block, so the size goes up to the next multiple
    // above the input: with 16-byte blocks, 16 bytes of input reserve 32, and so do 20. A block
    // size of 1 reserves one byte too many, which the last resize trims.
    output.resize(start + (input.size() + block) / block * block);
    std::size_t room = output.size() - start;
    std::size_t written = start;
    // The update has to come before the final call, and both advance written and room. If either
    // fails, the output is cut back to what the caller had in it.
    if (!encryptUpdate(input, output, written, room) || !encryptFinal(output, written, room)) {
        output.resize(start);
        return false;
    }
    output.resize(written);
    return true;
}

// Starts each message afresh from the stored key and IV, so the result does not depend on what the
// context encrypted before.
bool Aes::encryptInit()
{
    const int result = EVP_EncryptInit_ex(encryptContext_.get(), getCipher(), nullptr, key_.data(), iv_.data());
    checkErrors("EVP_EncryptInit_ex");
    return result == 1;
}

// Moves the bytes just written from room to written, so their sum stays the same. A count that is
// negative or larger than room is refused before either changes.
bool Aes::takeCount(int count, std::size_t& written, std::size_t& room)
{
    if (count < 0 || static_cast<std::size_t>(count) > room) {
        return false;
    }
    written += static_cast<std::size_t>(count);
    room -= static_cast<std::size_t>(count);
    return true;
}

bool Aes::encryptUpdate(const Bytes& input, Bytes& output, std::size_t& written, std::size_t& room)
{
    // EVP_EncryptUpdate is not told how much room there is. The full size must already be
    // reserved, as encryptAppend() does; this test only rules out less than one block.
    if (room < static_cast<std::size_t>(blockSize_)) {
        return false;
    }
    int count = 0;
    const int result = EVP_EncryptUpdate(encryptContext_.get(), output.data() + written, &count, input.data(),
                                         static_cast<int>(input.size()));
    checkErrors("EVP_EncryptUpdate");
    return result == 1 && takeCount(count, written, room);
}

bool Aes::encryptFinal(Bytes& output, std::size_t& written, std::size_t& room)
{
    if (room == 0) {
        return true;
    }
    // After encryptAppend() at least one block is left here: 20 bytes with 16-byte blocks reserve
    // 32, the update writes 16, and the padded rest fills the other 16.
    if (room < static_cast<std::size_t>(blockSize_)) {
        return false;
    }
    int count = 0;
    const int result = EVP_EncryptFinal_ex(encryptContext_.get(), output.data() + written, &count);
    checkErrors("EVP_EncryptFinal_ex");
    return result == 1 && takeCount(count, written, room);
}

// Takes errors off OpenSSL's queue, oldest first, and logs them, leaving the last one in the
// members. It stops at an empty queue or at a code equal to the one before. It decides nothing
// about success: callers judge by the EVP result, and must call this right after the operation it
// names.
void Aes::checkErrors(const char* operation)
{
    lastError_ = 0;
    errorText_.clear();
    operation_ = operation;
    for (;;) {
        const auto code = static_cast<std::uint32_t>(ERR_get_error());
        if (code == 0 || code == lastError_) {
            return;
        }
        lastError_ = code;
        char text[kErrorTextSize] = {};
        // Longer text is cut to the buffer and still ends in a null byte.
        ERR_error_string_n(code, text, sizeof(text));
        errorText_ = text;
        logError();
    }
}

void Aes::logError() const
{
    if (lastError_ == 0) {
        return;
    }
    const std::string line =
        " AES Error(" + std::to_string(lastError_) + ") - " + errorText_ + " ... in " + operation_ + "\n";
    LogOutput::printLongText(line.c_str());
}

} // namespace dravel::fw::crypt
