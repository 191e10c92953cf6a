// The transport's buffer cipher: the library's block rounds over a context
// keyed from this transport's own P-array and boxes.
#include <cstring>

#include "ResponderConstants.h"
#include "purchase/Blowfish.h"
#include "responder/Message.h"

namespace responder {
namespace {

using purchase::Blowfish;

constexpr std::size_t kBoxStride = 4;

// As the library's schedule, from this transport's tables: each box is
// written into its window in box order, so a later box overwrites the words
// it shares with the one before.
void keyContext(Blowfish::Context& context, const Key& key)
{
    std::memcpy(context.p, constants::kInitialP, sizeof(context.p));
    for (std::size_t box = 0; box < 4; ++box) {
        std::memcpy(&context.s[box * kBoxStride], &constants::kInitialBoxes[box * Blowfish::kTableEntries],
                    Blowfish::kTableEntries * sizeof(std::uint32_t));
    }
    std::size_t position = 0;
    for (std::uint32_t& word : context.p) {
        std::uint32_t keyWord = 0;
        for (int b = 0; b < 4; ++b) {
            keyWord = (keyWord << 8) | key[position];
            position = (position + 1) % key.size();
        }
        word ^= keyWord;
    }
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (std::size_t i = 0; i < Blowfish::kPWords; i += 2) {
        Blowfish::encryptBlock(context, left, right);
        context.p[i] = left;
        context.p[i + 1] = right;
    }
    for (std::size_t box = 0; box < 4; ++box) {
        for (std::size_t i = 0; i < Blowfish::kTableEntries; i += 2) {
            Blowfish::encryptBlock(context, left, right);
            context.s[box * kBoxStride + i] = left;
            context.s[box * kBoxStride + i + 1] = right;
        }
    }
}

void applyMask(std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] ^= constants::kMaskTable[i % constants::kMaskTableSize];
    }
}

} // namespace

void encipher(const Key& key, std::uint8_t* bytes, std::size_t count)
{
    Blowfish::Context context;
    keyContext(context, key);
    applyMask(bytes, count);
    Blowfish::processBuffer(context, bytes, count, Blowfish::encryptBlock);
    for (std::size_t i = 1; i < count; ++i) {
        bytes[i] ^= bytes[i - 1];
    }
}

void decipher(const Key& key, std::uint8_t* bytes, std::size_t count)
{
    Blowfish::Context context;
    keyContext(context, key);
    for (std::size_t i = count; i-- > 1;) {
        bytes[i] ^= bytes[i - 1];
    }
    Blowfish::processBuffer(context, bytes, count, Blowfish::decryptBlock);
    applyMask(bytes, count);
}

} // namespace responder
