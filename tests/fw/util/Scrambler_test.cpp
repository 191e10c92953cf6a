/*
 * Checks a keyed scrambler and its combination with zlib. Scrambling XORs each byte with the key's
 * MD5 and its index, then chains it with the byte before; unscrambling with the same key text
 * undoes this in place. unscrambleAndInflate works on compressed data that was scrambled
 * afterwards and needs the exact output size. Negative results report failure, and zlib's working
 * memory is counted through the engine's allocator.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "dravel/fw/util/DataScrambler.h"
#include "dravel/fw/util/Zlib.h"
#include "orlet/OlMemory.h"

namespace ds = dravel::fw::DataScrambler;

namespace {

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::vector<std::uint8_t> randomBytes(std::size_t length, unsigned seed)
{
    std::mt19937 generator(seed);
    std::vector<std::uint8_t> bytes(length);
    for (auto& b : bytes) b = std::uint8_t(generator());
    return bytes;
}

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& plain)
{
    // Starts with the worst-case size. compress2 replaces it with the real length, and the buffer
    // is then cut to that.
    uLongf size = compressBound(uLong(plain.size()));
    std::vector<std::uint8_t> packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, plain.data(), uLong(plain.size()), 6), Z_OK);
    packed.resize(size);
    return packed;
}

} // namespace

TEST(DataScrambler, ScramblesAsXorWithDigestAndIndexThenChains)
{
    // MD5 of the empty key begins d4 1d 8c: step one gives d4 1c 8e, the chain d4 c8 46.
    std::uint8_t bytes[3] = {0, 0, 0};
    ds::scramble("", bytes, 3);
    EXPECT_EQ(bytes[0], 0xD4);
    EXPECT_EQ(bytes[1], 0xC8);
    EXPECT_EQ(bytes[2], 0x46);

    // The index term wraps at 256 while the digest repeats every 16 bytes:
    // positions 0 and 256 of zeros differ only through the chain.
    std::vector<std::uint8_t> zeros(257, 0);
    ds::scramble("key", zeros.data(), zeros.size());
    std::vector<std::uint8_t> expected(257, 0);
    ds::scramble("key", expected.data(), 256);
    // Before chaining, positions 0 and 256 hold the same value, since 256 wraps to index 0 and to
    // digest byte 0. Position 0 has no predecessor and keeps that value, so byte 256 is it XORed
    // with byte 255.
    EXPECT_EQ(zeros[256], std::uint8_t(expected[255] ^ expected[0]));
}

TEST(DataScrambler, UnscrambleRestoresEveryLength)
{
    // The lengths pass the 16-byte repeat of the digest at 17 and the wrap of the index at 255 to
    // 257.
    for (std::size_t length : {0u, 1u, 2u, 17u, 255u, 256u, 257u, 70000u}) {
        const auto original = randomBytes(length, unsigned(length));
        auto bytes = original;
        ds::scramble("savesys.dat", bytes.data(), bytes.size());
        // An empty buffer cannot change, so the comparison would fail for length 0.
        if (length > 1) {
            EXPECT_NE(bytes, original) << length;
        }
        ds::unscramble("savesys.dat", bytes.data(), bytes.size());
        EXPECT_EQ(bytes, original) << length;
    }
}

TEST(DataScrambler, KeyTextMatters)
{
    auto bytes = randomBytes(64, 7);
    const auto original = bytes;
    ds::scramble("one key", bytes.data(), bytes.size());
    ds::unscramble("another key", bytes.data(), bytes.size());
    EXPECT_NE(bytes, original);
}

TEST(DataScrambler, UnscrambleAndInflate)
{
    const auto plain = randomBytes(5000, 3);
    const auto packed = compress(plain);

    {
        auto scrambled = packed;
        ds::scramble("entry", scrambled.data(), scrambled.size());
        std::vector<std::uint8_t> out(plain.size());
        EXPECT_EQ(ds::unscrambleAndInflate("entry", scrambled.data(), scrambled.size(), out.data(), out.size()),
                  std::int32_t(plain.size()));
        EXPECT_EQ(out, plain);
    }
    {
        auto scrambled = packed;
        ds::scramble("entry", scrambled.data(), scrambled.size());
        // One byte too few: the stream cannot reach its end, which is reported as incomplete and
        // not as a shortened success.
        std::vector<std::uint8_t> out(plain.size() - 1);
        EXPECT_EQ(ds::unscrambleAndInflate("entry", scrambled.data(), scrambled.size(), out.data(), out.size()),
                  ds::kInflateIncomplete);
    }
    {
        auto trailing = packed;
        // The stream itself is whole and fills the output, but a byte left over after its end is
        // still an error.
        trailing.push_back(0x00);
        ds::scramble("entry", trailing.data(), trailing.size());
        std::vector<std::uint8_t> out(plain.size());
        EXPECT_EQ(ds::unscrambleAndInflate("entry", trailing.data(), trailing.size(), out.data(), out.size()),
                  ds::kInflateInputLeft);
    }
    {
        // A wrong key gives the same code as an output buffer that is too small, so callers cannot
        // tell the two apart.
        auto wrongKey = packed;
        ds::scramble("entry", wrongKey.data(), wrongKey.size());
        std::vector<std::uint8_t> out(plain.size());
        EXPECT_EQ(ds::unscrambleAndInflate("other", wrongKey.data(), wrongKey.size(), out.data(), out.size()),
                  ds::kInflateIncomplete);
    }
}

TEST(DataScrambler, InflateStateGoesThroughCountingAllocator)
{
    const std::uint32_t before = orlet::OlMemoryProvider::getBlockCount();
    // Follows zlib's allocator convention of an item count and an item size, here 3 items of 100
    // bytes, and must count as one block.
    void* block = dravel::fw::Zlib::alloc(nullptr, 3, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), before + 1);
    dravel::fw::Zlib::release(nullptr, block);
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), before);

    // A failed inflate releases its state as well.
    std::vector<std::uint8_t> garbage(64, 0xAB);
    std::vector<std::uint8_t> out(64);
    const std::uint32_t beforeInflate = orlet::OlMemoryProvider::getBlockCount();
    EXPECT_LT(ds::unscrambleAndInflate("k", garbage.data(), garbage.size(), out.data(), out.size()), 0);
    EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), beforeInflate);
}
