// The library's block cipher: key schedule, block functions and buffer pass.
#include "purchase/Blowfish.h"

#include <utility>

#include "purchase/CipherConstants.h"
#include "dravel/fw/util/BigEndian.h"

namespace purchase {

namespace {

namespace be = dravel::fw::be;

// Table t starts at word 4 * t, so the tables overlap: entry 4 of table 0 and entry 0 of table 1
// are the same word.
constexpr std::size_t kTableStride = 4;

inline std::uint32_t tableEntry(const Blowfish::Context& context, std::size_t table, std::uint32_t index)
{
    return context.s[table * kTableStride + index];
}

// Each byte of x, highest first, indexes its own table: 0x01020304 reads words 1, 6, 11 and 16 of
// s. The first two are added modulo 2^32 and the others are combined by XOR. Any change here makes
// data encrypted earlier undecryptable.
inline std::uint32_t roundFunction(const Blowfish::Context& context, std::uint32_t x)
{
    const std::uint32_t sum = tableEntry(context, 0, x >> 24) + tableEntry(context, 1, (x >> 16) & 0xFF);
    return (sum ^ tableEntry(context, 2, (x >> 8) & 0xFF)) ^ tableEntry(context, 3, x & 0xFF);
}

} // namespace

void Blowfish::setKey(Context& context, const std::uint8_t* key, std::size_t keyLength)
{
    for (std::size_t i = 0; i < kPWords; ++i) {
        context.p[i] = constants::kBlowfishInitialP[i];
    }
    // Later tables overwrite the words they share with earlier ones.
    for (std::size_t table = 0; table < 4; ++table) {
        // The tables must be copied in ascending order. Afterwards words 0 to 3 come from table 0,
        // 4 to 7 from table 1, 8 to 11 from table 2 and the rest from table 3.
        for (std::size_t i = 0; i < kTableEntries; ++i) {
            context.s[table * kTableStride + i] = constants::kBlowfishInitialS[table * kTableEntries + i];
        }
    }
    // With an empty key there is no byte to read, and the remainder below would divide by zero.
    if (keyLength > 0) {
        std::size_t position = 0;
        for (std::size_t i = 0; i < kPWords; ++i) {
            std::uint32_t word = 0;
            for (int b = 0; b < 4; ++b) {
                word = (word << 8) | key[position];
                // A short key repeats across words: bytes A B C give A B C A, then B C A B. Bytes
                // beyond 4 * kPWords are not used.
                position = (position + 1) % keyLength;
            }
            context.p[i] ^= word;
        }
    }
    // The pair is never reset: each result is the input of the next encryption, through p and on
    // into s. Every step also uses the words already replaced, so the order of both loops is part
    // of the result.
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (std::size_t i = 0; i < kPWords; i += 2) {
        encryptBlock(context, left, right);
        context.p[i] = left;
        context.p[i + 1] = right;
    }
    for (std::size_t table = 0; table < 4; ++table) {
        for (std::size_t i = 0; i < kTableEntries; i += 2) {
            encryptBlock(context, left, right);
            context.s[table * kTableStride + i] = left;
            context.s[table * kTableStride + i + 1] = right;
        }
    }
}

void Blowfish::encryptBlock(const Context& context, std::uint32_t& left, std::uint32_t& right)
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (std::size_t i = 0; i < kRounds; ++i) {
        l ^= context.p[i];
        r ^= roundFunction(context, l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round before the two remaining p words are applied.
    std::swap(l, r);
    r ^= context.p[kRounds];
    l ^= context.p[kRounds + 1];
    left = l;
    right = r;
}

// Runs the same rounds with the p words in reverse, from kRounds + 1 down to 0. The round function
// needs no inverse, because XOR with the same value cancels it.
void Blowfish::decryptBlock(const Context& context, std::uint32_t& left, std::uint32_t& right)
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (std::size_t i = kRounds + 1; i > 1; --i) {
        l ^= context.p[i];
        r ^= roundFunction(context, l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= context.p[1];
    l ^= context.p[0];
    left = l;
    right = r;
}

// Works in place on whole blocks, each independent of the others. A shorter rest stays as it is:
// of 20 bytes, 16 are changed and the last 4 are not.
void Blowfish::processBuffer(const Context& context, std::uint8_t* buffer, std::size_t length, BlockFunction block)
{
    for (std::size_t offset = 0; offset + kBlockSize <= length; offset += kBlockSize) {
        // Words are read and written in big-endian order, so the output doesn't depend on the
        // host.
        std::uint32_t left = be::get32(buffer + offset);
        std::uint32_t right = be::get32(buffer + offset + 4);
        block(context, left, right);
        be::put32(buffer + offset, left);
        be::put32(buffer + offset + 4, right);
    }
}

// Builds the key schedule anew on each call, so many small buffers under one key cost far more
// than one large one.
void blowfishEncrypt(const void* key, std::size_t keyLength, void* buffer, std::size_t length)
{
    Blowfish::Context context;
    Blowfish::setKey(context, static_cast<const std::uint8_t*>(key), keyLength);
    Blowfish::processBuffer(context, static_cast<std::uint8_t*>(buffer), length, Blowfish::encryptBlock);
}

// Restores the buffer only with the same key bytes and the same key length as for encryption.
void blowfishDecrypt(const void* key, std::size_t keyLength, void* buffer, std::size_t length)
{
    Blowfish::Context context;
    Blowfish::setKey(context, static_cast<const std::uint8_t*>(key), keyLength);
    Blowfish::processBuffer(context, static_cast<std::uint8_t*>(buffer), length, Blowfish::decryptBlock);
}

} // namespace purchase
