/*
 * Checks Aes against keys, IVs and ciphertexts worked out separately with OpenSSL for the same
 * pass phrase and salt. A test sets up an Aes object, reads its key and IV back cut to their
 * reported lengths, and compares them and the encrypted output with the expected bytes. Where the
 * object draws its salt or phrase at random, the expected values are derived from what it reports
 * having drawn. Cipher and digest kinds are chosen before the set-up call, because that call
 * derives the key for them. Refusals are checked through return values, the log and the error
 * text.
 */
#include "dravel/fw/crypt/Aes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "AesAnswers.h"
#include "CapturingSink.h"
#include "TempDir.h"
#include "fw/crypt/LegacyDigest.h"

namespace dravel::test::crypt {
namespace {

using fw::crypt::Aes;

// The buffer may be longer than the key in use, so it is cut to the reported length before it is
// compared.
Bytes keyOf(const Aes& aes)
{
    return Bytes(aes.key().begin(), aes.key().begin() + aes.keyLength());
}

Bytes ivOf(const Aes& aes)
{
    return Bytes(aes.iv().begin(), aes.iv().begin() + aes.ivLength());
}

// The high half comes first: for 0x2f, the shift picks '2' and the mask picks 'f'.
std::string hexOf(const Bytes& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// Repeatable data: 3, 10, 17 and so on, cut to eight bits, so index 37 gives 262 - 256 = 6. As 7
// is odd, the sequence repeats only after 256 bytes.
Bytes pattern(std::size_t size)
{
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return data;
}

TEST(Aes, MatchesOpenSslCtr)
{
    const Bytes passphrase = bytesOf("pass");
    const Bytes salt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    Aes aes;
    // Before a set-up both lengths are 0, so keyOf and ivOf would return empty vectors.
    EXPECT_EQ(aes.keyLength(), 0);
    EXPECT_EQ(aes.ivLength(), 0);
    ASSERT_TRUE(aes.setKeySeedAndSalt(passphrase, salt.data(), salt.size()));

    const KeyAndIv expected = sha256KeyAndIv(passphrase, salt);
    EXPECT_EQ(keyOf(aes), expected.key);
    EXPECT_EQ(ivOf(aes), expected.iv);
    EXPECT_EQ(aes.keyLength(), 32);
    EXPECT_EQ(aes.ivLength(), 16);
    EXPECT_EQ(aes.iterationCount(), 2); // 48 bytes of key and IV: two digests
    for (std::uint8_t rest : Bytes(aes.key().begin() + 32, aes.key().end())) {
        EXPECT_EQ(rest, 0);
    }

    // 1000 bytes are 62 blocks of 16 with 8 bytes over, so the counter has to advance and the last
    // block is used in part.
    const Bytes plain = pattern(1000);
    const Bytes cipher = aes.encrypt(plain);
    EXPECT_EQ(cipher, evpEncrypt(EVP_aes_256_ctr(), expected.key, expected.iv, plain));
    // CTR combines the data with the same key stream both ways, so a second encrypt undoes the
    // first. This works only if the second call starts again from the original IV.
    EXPECT_EQ(aes.encrypt(cipher), plain);
    EXPECT_TRUE(aes.encrypt({}).empty());
    EXPECT_EQ(aes.lastError(), 0u);
}

TEST(Aes, SeedSaltCutAt16)
{
    const Bytes passphrase = bytesOf("seed");
    // Four bytes more than the set-up keeps. If they went into the digest too, the key would
    // differ from the one derived from first16.
    const Bytes salt = pattern(20);
    Aes aes;
    ASSERT_TRUE(aes.setKeySeedAndSalt(passphrase, salt.data(), salt.size()));
    const Bytes first16(salt.begin(), salt.begin() + 16);
    EXPECT_EQ(aes.salt(), first16);
    EXPECT_EQ(keyOf(aes), sha256KeyAndIv(passphrase, first16).key);

    // A drawn seed salt: 16 bytes, none of them 0 or 255.
    ASSERT_TRUE(aes.setKeySeed(passphrase));
    ASSERT_EQ(aes.salt().size(), 16u);
    for (std::uint8_t byte : aes.salt()) {
        EXPECT_TRUE(byte != 0 && byte != 255) << int(byte);
    }
    // The salt is random, so the expected key has to be computed from the salt the object kept.
    EXPECT_EQ(keyOf(aes), sha256KeyAndIv(passphrase, aes.salt()).key);
}

// The salted pass-phrase set-up is EVP_BytesToKey over the kinds' cipher and
// digest; block ciphers round the output up to whole blocks.
TEST(Aes, BytesToKeyOverTheKinds)
{
    const Bytes passphrase = bytesOf("phrase");
    // EVP_BytesToKey reads exactly 8 bytes of salt.
    const std::array<std::uint8_t, 8> salt = {9, 8, 7, 6, 5, 4, 3, 2};
    struct Case {
        std::int32_t cipherKind;
        std::int32_t digestKind;
        const EVP_CIPHER* cipher;
        const EVP_MD* digest;
    };
    // The cases differ in shape: a stream mode with an IV, a block mode with a 16-byte key, and a
    // block mode that takes no IV.
    for (const Case& c : {Case{0, 0, EVP_aes_256_ctr(), EVP_sha256()}, Case{1, 7, EVP_aes_128_cbc(), EVP_sha1()},
                          Case{9, 11, EVP_aes_256_ecb(), EVP_sha512()}}) {
        SCOPED_TRACE(c.cipherKind);
        Aes aes;
        aes.setCipherKind(c.cipherKind);
        aes.setDigestKind(c.digestKind);
        ASSERT_TRUE(aes.setPassphraseAndSalt(passphrase, salt));
        Bytes key(64);
        Bytes iv(16);
        const int keySize = EVP_BytesToKey(c.cipher, c.digest, salt.data(), passphrase.data(),
                                           static_cast<int>(passphrase.size()), 2048, key.data(), iv.data());
        key.resize(static_cast<std::size_t>(keySize));
        // For ECB this length is 0, so iv becomes empty and evpEncrypt passes a null IV.
        iv.resize(static_cast<std::size_t>(EVP_CIPHER_get_iv_length(c.cipher)));
        EXPECT_EQ(keyOf(aes), key);
        EXPECT_EQ(ivOf(aes), iv);
        EXPECT_EQ(aes.iterationCount(), 2048);
        // 21 bytes stay 21 in CTR mode, while CBC and ECB pad with 11 bytes to two blocks, 32.
        const Bytes plain = pattern(21);
        const Bytes cipher = aes.encrypt(plain);
        EXPECT_EQ(cipher, evpEncrypt(c.cipher, key, iv, plain));
        EXPECT_EQ(cipher.size(), c.cipherKind == 0 ? 21u : 32u);
    }

    // Drawn salts: 8 bytes for the salted set-up, 32-byte generated phrases.
    Aes drawn;
    ASSERT_TRUE(drawn.setRandomPassphrase());
    ASSERT_EQ(drawn.passphrase().size(), 32u);
    ASSERT_EQ(drawn.salt().size(), 8u);
    Bytes key(64);
    Bytes iv(16);
    EVP_BytesToKey(EVP_aes_256_ctr(), EVP_sha256(), drawn.salt().data(), drawn.passphrase().data(), 32, 2048,
                   key.data(), iv.data());
    key.resize(32);
    EXPECT_EQ(keyOf(drawn), key);

    Aes noCipher;
    noCipher.setCipherKind(30);
    EXPECT_EQ(noCipher.getCipher(), nullptr);
    EXPECT_FALSE(noCipher.setPassphraseAndSalt(passphrase, salt));
    Aes xts;
    // XTS takes two AES keys, here 2 * 32 = 64 bytes.
    xts.setCipherKind(29);
    EXPECT_EQ(xts.getProperKeySize(), 64u);

    CapturingSink log;
    Aes unknownDigest;
    unknownDigest.setDigestKind(3);
    EXPECT_FALSE(unknownDigest.setPassphraseAndSalt(passphrase, salt));
    EXPECT_TRUE(log.contains("false <dravel assertion failed>"));
}

// OpenSSL's refusal reaches the debug log with its code, text and call.
TEST(Aes, EvpErrorsReachTheLog)
{
    CapturingSink log;
    Aes aes;
    aes.setCipherKind(99);
    aes.setKeySeedAndSalt(bytesOf("k"), nullptr, 0);
    EXPECT_TRUE(aes.encrypt(pattern(8)).empty());
    EXPECT_NE(aes.lastError(), 0u);
    EXPECT_EQ(aes.operation(), "EVP_EncryptInit_ex");
    // Built from the object's own code and text, so the test does not depend on the numbers or
    // wording of the OpenSSL library in use.
    const std::string line =
        " AES Error(" + std::to_string(aes.lastError()) + ") - " + aes.errorText() + " ... in EVP_EncryptInit_ex";
    const std::vector<CapturingSink::Entry> entries = log.entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const CapturingSink::Entry& entry) {
        return entry.text.find(line) != std::string::npos && entry.level == orlet::OlLogLevel::Debug;
    }));
}

} // namespace
// Whirlpool keys come from OpenSSL's legacy provider in a context of its
// own. The expected key and IV are the first 48 bytes of 2048 rounds of
// Whirlpool over "phrase" and the salt, taken from the openssl tool with
// "-provider legacy". Without the provider the set-up fails and says why.
TEST(Aes, WhirlpoolFromTheLegacyProvider)
{
    const std::array<std::uint8_t, 8> salt = {9, 8, 7, 6, 5, 4, 3, 2};
    Aes aes;
    aes.setCipherKind(3);
    aes.setDigestKind(Aes::kWhirlpoolDigest);
    ASSERT_TRUE(aes.setPassphraseAndSalt(bytesOf("phrase"), salt));
    // 64 hex digits are 32 key bytes; with the 16 IV bytes below they fit into one 64-byte
    // Whirlpool digest.
    EXPECT_EQ(hexOf(keyOf(aes)), "25eab5bc5d2969f7a1e28ccb8b5e8e63149335f6543b2e1bf0cc8fcc4952813e");
    EXPECT_EQ(hexOf(ivOf(aes)), "0fc8be51f014c360f9d90cc387ecbc30");
    EXPECT_FALSE(aes.encrypt(pattern(40)).empty());

    // An empty folder as the provider path makes loading fail whatever is installed on the
    // machine.
    TempDir empty;
    const fw::crypt::LegacyDigest missing("WHIRLPOOL", empty.path().c_str());
    EXPECT_EQ(missing.digest(), nullptr);
    EXPECT_NE(missing.error().find("legacy provider did not load"), std::string::npos) << missing.error();
}

} // namespace dravel::test::crypt
