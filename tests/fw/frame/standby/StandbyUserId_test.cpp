// The persistent user id: its bit layout, the number read from a discovery
// answer, and the ".uid" file's bytes and mode.
#include "fw/frame/standby/StandbyUserId.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>

#include "FileBytes.h"
#include "TempDir.h"

namespace dravel::fw::frame::standby {
namespace {

TEST(StandbyUserId, DiscoveryNumberReadsLeadingDigits)
{
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"12345", 12345u}, {"42 servers", 42u}, {"servers 42", 0u}, {"", 0u}, {"99999999999", 0x7FFFFFFFu},
    };
    for (const auto& [answer, number] : cases) {
        EXPECT_EQ(discoveryNumber(answer), number) << answer;
    }
}

TEST(StandbyUserId, IdHoldsScrambleAndTimeWithBit62)
{
    const std::int64_t seconds = 1700000000;
    const std::uint64_t id = makeUserId("12345", seconds);
    EXPECT_EQ(userIdTime(id), seconds);
    EXPECT_NE(id & (std::uint64_t{1} << 62), 0u);
    EXPECT_EQ(id & 0xFFFFF, scrambleDiscoveryNumber(12345));
    // The scramble mixes: neighbouring numbers land far apart, all in 20 bits.
    EXPECT_NE(scrambleDiscoveryNumber(1), scrambleDiscoveryNumber(2));
    EXPECT_NE(scrambleDiscoveryNumber(0x12345), 0x12345u);
    for (std::uint32_t n : {0u, 1u, 0xFFFFFFFFu}) {
        EXPECT_LT(scrambleDiscoveryNumber(n), 1u << 20);
    }
}

TEST(StandbyUserId, FileIsEightLittleEndianBytesForTheOwnerOnly)
{
    test::TempDir dir;
    const std::string path = dir.file(".uid");
    ASSERT_EQ(writeUserIdFile(path, 0x0102030405060708u), 0);
    EXPECT_EQ(test::readBytes(path), (test::Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(readUserIdFile(path), 0x0102030405060708u);
    EXPECT_EQ(readUserIdFile(dir.file("missing")), std::nullopt);
    EXPECT_LT(writeUserIdFile(dir.file("no/such/folder/.uid"), 1), 0);
}

} // namespace
} // namespace dravel::fw::frame::standby
