/*
 * Packs a discovery answer and a time into one user id, takes the time back out, and keeps the id
 * in its file. The scrambled number fills the low bits and the time sits above it.
 */
#include "fw/frame/standby/StandbyUserId.h"

#include <array>

#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::frame::standby {
namespace {

// The lowest unread bit enters from the right in each round, so 1 ends as 0x80000000.
std::uint32_t reverseUserIdBits(std::uint32_t value)
{
    std::uint32_t reversed = 0;
    for (int i = 0; i < 32; ++i) {
        reversed = (reversed << 1) | ((value >> i) & 1u);
    }
    return reversed;
}

// A shift of 20 gives 0xFFFFF, which keeps the scramble out of the time's bits.
constexpr std::uint32_t kUserIdScrambleMask = (1u << kUserIdTimeShift) - 1;

} // namespace

std::uint32_t discoveryNumber(std::string_view answer)
{
    return static_cast<std::uint32_t>(StringUtil::parseInt(answer));
}

std::uint32_t scrambleDiscoveryNumber(std::uint32_t number)
{
    return (reverseUserIdBits(number * kUserIdFirstMultiplier) * kUserIdSecondMultiplier) & kUserIdScrambleMask;
}

std::uint64_t makeUserId(std::string_view answer, std::int64_t seconds)
{
    // For 5 seconds this is 2^42 + 5, and userIdTime gives 5 again.
    const std::uint64_t time = static_cast<std::uint64_t>(seconds) | kUserIdTimeBit;
    return scrambleDiscoveryNumber(discoveryNumber(answer)) | (time << kUserIdTimeShift);
}

std::int64_t userIdTime(std::uint64_t id)
{
    return static_cast<std::int64_t>((id >> kUserIdTimeShift) & ~kUserIdTimeBit);
}

std::optional<std::uint64_t> readUserIdFile(const std::string& path)
{
    const std::shared_ptr<util::FileBuffer> file = util::FileUtil::readFile(path, 0);
    if (file == nullptr || file->size < static_cast<std::int32_t>(kUserIdFileBytes)) {
        return std::nullopt;
    }
    std::uint64_t id = 0;
    // Runs from byte 7 down to 0; the test comes before the decrement, so the unsigned index is
    // not used after wrapping.
    for (std::size_t i = kUserIdFileBytes; i-- > 0;) {
        id = (id << 8) | file->data[i];
    }
    return id;
}

std::int32_t writeUserIdFile(const std::string& path, std::uint64_t id)
{
    std::array<std::uint8_t, kUserIdFileBytes> bytes{};
    for (std::size_t i = 0; i < kUserIdFileBytes; ++i) {
        bytes[i] = static_cast<std::uint8_t>(id >> (8 * i));
    }
    return util::FileUtil::writeFile(path, bytes.data(), bytes.size(), kUserIdFileMode);
}

} // namespace dravel::fw::frame::standby
