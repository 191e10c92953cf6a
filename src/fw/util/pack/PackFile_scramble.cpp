// The pack scramble table: stored bytes mixed once with a seed text.
#include <zlib.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "dravel/fw/util/MD5.h"
#include "dravel/fw/util/PackFile.h"
#include "dravel/fw/util/BigEndian.h"

namespace dravel::fw::util {
namespace {

constexpr std::size_t kBlockSize = 16; // one MD5 digest per block
constexpr std::size_t kTableMask = PackKeys::kXorTableSize - 1;

std::array<std::uint8_t, PackKeys::kXorTableSize>& xorTable()
{
    static std::array<std::uint8_t, PackKeys::kXorTableSize> table = [] {
        std::array<std::uint8_t, PackKeys::kXorTableSize> stored{};
        std::copy(std::begin(PackKeys::kStoredXorTable), std::end(PackKeys::kStoredXorTable), stored.begin());
        return stored;
    }();
    return table;
}

} // namespace

void PackFile::initXorTable(std::string_view seedText)
{
    auto& table = xorTable();
    std::vector<std::uint8_t> message(seedText.begin(), seedText.end());
    message.resize(seedText.size() + 4);
    for (std::uint32_t block = 0; block < PackKeys::kXorTableSize / kBlockSize; ++block) {
        std::uint8_t blockBytes[4];
        be::put32(blockBytes, block);
        // zlib's crc32 uses the standard reflected table and inverts on the
        // way in and out, so passing the inverted start state continues the
        // register from that state and returns it inverted.
        const auto r = std::uint32_t(crc32(~PackKeys::kCrcStartState & 0xFFFFFFFFu, blockBytes, 4));
        be::put32(message.data() + seedText.size(), r);
        const MD5::Digest mix = MD5::digest(message.data(), message.size());
        for (std::size_t k = 0; k < kBlockSize; ++k) table[block * kBlockSize + k] ^= mix[k];
    }
}

void PackFile::ensureXorTable()
{
    static std::once_flag once;
    std::call_once(once, [] { initXorTable(); });
}

void PackFile::applyXor(std::uint8_t* data, std::size_t length, std::uint64_t start)
{
    const auto& table = xorTable();
    for (std::size_t k = 0; k < length; ++k) data[k] ^= table[(start + k) & kTableMask];
}

} // namespace dravel::fw::util
