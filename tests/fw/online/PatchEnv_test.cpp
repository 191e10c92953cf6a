// Version texts as patch servers send them: only digits and points count,
// eight fields at most, empty fields 0, long digit runs held at the 32-bit
// limit.
#include "dravel/fw/online/PatchEnv.h"

#include <gtest/gtest.h>

#include <string>

namespace dravel::fw::online {
namespace {

struct VersionCase {
    const char* a;
    const char* b;
    int result;
};

TEST(PatchEnv, CompareVersionTable)
{
    const VersionCase cases[] = {
        {"10.0", "9.9", 1},
        {"9.9", "10.0", -1},
        {"1.2.3", "1.2.3", 0},
        {"1.2", "1.2.0.0", 0},
        {"1.2.3.4.5.6.7.8.9", "1.2.3.4.5.6.7.8.0", 0},
        {"1.2.3.4.5.6.7.8", "1.2.3.4.5.6.7.9", -1},
        {"1.2b3", "1.23", 0},
        {"v2.0-rc1", "2.01", 0},
        {"1..2", "1.0.2", 0},
        {".5", "0.5", 0},
        {"", "0", 0},
        {"", "0.0.1", -1},
        {"abc", "", 0},
        {"1.10", "1.9", 1},
        {"007.1", "7.1", 0},
        // Past the 32-bit limit every run reads as the limit itself.
        {"99999999999999999999", "2147483647", 0},
        {"4294967296.1", "2147483647.1", 0},
        {"2147483648", "2147483646", 1},
        {"1.99999999999999999999", "1.2147483646", 1},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(PatchEnv::compareVersion(c.a, c.b), c.result) << c.a << " vs " << c.b;
        EXPECT_EQ(PatchEnv::compareVersion(c.b, c.a), -c.result) << c.b << " vs " << c.a;
    }
}

TEST(PatchEnv, ParseVersionFields)
{
    EXPECT_EQ(PatchEnv::parseVersion("3.1b4.15"), (PatchEnv::VersionFields{3, 14, 15, 0, 0, 0, 0, 0}));
    EXPECT_EQ(PatchEnv::parseVersion("1.2.3.4.5.6.7.8.9.10"), (PatchEnv::VersionFields{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(PatchEnv::parseVersion(std::string(40, '9') + ".1"),
              (PatchEnv::VersionFields{2147483647, 1, 0, 0, 0, 0, 0, 0}));
}

} // namespace
} // namespace dravel::fw::online
