#pragma once
// The library's 64-bit block cipher. It has the round structure of Blowfish
// but its own tables and round function: the four S tables overlap inside one
// 268-word region (table j starts at word 4*j), and the round function XORs
// the last table entry instead of adding it. A standard Blowfish does not
// interoperate with it.
#include <cstddef>
#include <cstdint>

namespace purchase {

class Blowfish {
public:
    static constexpr std::size_t kRounds = 16;
    static constexpr std::size_t kPWords = kRounds + 2;
    static constexpr std::size_t kTableEntries = 256;
    // Four tables of 256 entries, each starting 4 words after the previous.
    static constexpr std::size_t kSRegionWords = 3 * 4 + kTableEntries;
    static constexpr std::size_t kBlockSize = 8;

    struct Context {
        std::uint32_t p[kPWords];
        std::uint32_t s[kSRegionWords];
    };

    using BlockFunction = void (*)(const Context& context, std::uint32_t& left, std::uint32_t& right);

    // Fills the context from the fixed data and the key. Key bytes are taken
    // cyclically; an empty key leaves the fixed P words unmixed.
    static void setKey(Context& context, const std::uint8_t* key, std::size_t keyLength);
    static void encryptBlock(const Context& context, std::uint32_t& left, std::uint32_t& right);
    static void decryptBlock(const Context& context, std::uint32_t& left, std::uint32_t& right);
    // Applies `block` in place to every whole 8-byte block (two big-endian
    // halves); the last length % 8 bytes are left as they are.
    static void processBuffer(const Context& context, std::uint8_t* buffer, std::size_t length, BlockFunction block);
};

// Keys a context with `key` and enciphers / deciphers `buffer` in place
// (whole blocks only, as processBuffer).
void blowfishEncrypt(const void* key, std::size_t keyLength, void* buffer, std::size_t length);
void blowfishDecrypt(const void* key, std::size_t keyLength, void* buffer, std::size_t length);

} // namespace purchase
