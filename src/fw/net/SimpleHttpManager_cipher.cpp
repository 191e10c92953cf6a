// The ciphers of the request body encryption modes.
#include "dravel/fw/crypt/Aes.h"
#include "dravel/fw/net/SimpleHttpManager.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::net {

// AES256_CTR is the one mode that yields a cipher; with any other the caller must expect null
// where the asserts are compiled out.
std::unique_ptr<crypt::Aes> SimpleHttpManager::createCipher(HttpDataEncryptMode mode)
{
    DRAVEL_ASSERT(mode != HttpDataEncryptMode::NONE);
    if (mode != HttpDataEncryptMode::AES256_CTR) {
        DRAVEL_ASSERT(mode == dravel::fw::net::HttpDataEncryptMode::AES256_CTR);
        return nullptr;
    }
    return crypt::Aes::create();
}

// On success the cipher's salt has been appended to output, and the caller adds the ciphertext
// after it. On each null return output is left as it was, so the caller may go on using it.
std::unique_ptr<crypt::Aes> SimpleHttpManager::createCipherWithKey(HttpDataEncryptMode mode, const Bytes& key,
                                                                   Bytes& output,
                                                                   const SimpleHttpRequest::Salt* givenSalt)
{
    std::unique_ptr<crypt::Aes> cipher = createCipher(mode);
    if (!cipher) {
        return nullptr;
    }
    // No key is no secret: a body enciphered without one would only look
    // protected.
    if (key.empty()) {
        debugPrint("[ERROR] an empty key is refused for the AES body encodings\n");
        return nullptr;
    }
    // Without a given salt the cipher settles its own, which is why the salt is read back from the
    // cipher below and not from the argument.
    const bool ready = givenSalt != nullptr ? cipher->setKeySeedAndSalt(key, givenSalt->data(), givenSalt->size())
                                            : cipher->setKeySeed(key);
    if (!ready) {
        return nullptr;
    }
    output.insert(output.end(), cipher->salt().begin(), cipher->salt().end());
    return cipher;
}

} // namespace dravel::fw::net
