// The crash handler's texts: backtrace lines, dump names, local time and the
// crash folder.
#include "orlet/OlCrashHandler.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

using orlet::OlCrashHandler;

namespace {

// Formats into a buffer of the given size and returns the text, checking that the reported length
// ends at a terminator. The 0x7f fill ensures that the zero was written by the formatter and was
// not there before.
std::string format(const OlCrashHandler::Frame* frames, int count, std::size_t size = 1024)
{
    std::string buffer(size, '\x7f');
    const std::size_t length = OlCrashHandler::formatBacktrace(buffer.data(), buffer.size(), frames, count);
    EXPECT_EQ(buffer[length], '\0');
    return buffer.substr(0, length);
}

// Turns a time into text so that one comparison covers all fields and a failure shows both values
// readably.
std::string text(const OlCrashHandler::LocalTime& t)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buffer;
}

} // namespace

TEST(CrashBacktraceText, WritesTheThreeLineForms)
{
    const OlCrashHandler::Frame frames[] = {
        {0x401000, "main", 0x1a, "game.cpp", 42},
        {0x402000, "helper", 0, nullptr, 0},
        {0xabc, nullptr, 0, nullptr, 0},
        {0x123456789a, nullptr, 0, "ignored.cpp", 7}, // a file without a symbol is not shown
    };
    // Addresses are padded to eight hex digits and grow beyond that when needed, as 0x123456789a
    // does. An offset of 0 is still written.
    EXPECT_EQ(format(frames, 4),
              "game.cpp(42) : 0x00401000 main + 0x1a\n"
              "0x00402000 helper + 0x0\n"
              "0x00000abc\n"
              "0x123456789a\n");
}

// Leading frames with allocator names are skipped until the first other one. From there on nothing
// is filtered, so realloc_wrapper stays although its name also holds "alloc". A zero address ends
// the list even when the count promises more frames.
TEST(CrashBacktraceText, DropsAllocatorFramesOnlyAtTheTopAndStopsAtZero)
{
    const OlCrashHandler::Frame frames[] = {
        {0x10, "_ZN5orlet16OlMemoryProvider8allocateEmm", 4, nullptr, 0},
        {0x20, "tvnegMemoryGrow", 4, nullptr, 0},
        {0x30, "egSystemMemoryTake", 4, nullptr, 0},
        {0x40, "crashSite", 8, nullptr, 0},
        {0x50, "realloc_wrapper", 1, nullptr, 0},
        {0, "afterTheEnd", 0, nullptr, 0},
        {0x60, "neverShown", 0, nullptr, 0},
    };
    EXPECT_EQ(format(frames, 7),
              "0x00000040 crashSite + 0x8\n"
              "0x00000050 realloc_wrapper + 0x1\n");
}

TEST(CrashBacktraceText, EndsWithEllipsisWhenALineNoLongerFits)
{
    const OlCrashHandler::Frame frames[] = {
        {0x1000, "first", 1, nullptr, 0},
        {0x2000, "second_with_a_long_name", 2, nullptr, 0},
        {0x3000, "third", 3, nullptr, 0},
    };
    // This line has 23 characters, so a 33-byte buffer leaves 10: enough for the ellipsis line and
    // its terminator, which take 5, but not for the second frame. A 4-byte buffer is one short
    // even for those 5.
    const std::string first = "0x00001000 first + 0x1\n";
    // Room for the first line and "...\n", not for the second line.
    EXPECT_EQ(format(frames, 3, first.size() + 10), first + "...\n");
    // Not even the ellipsis fits: the text stays empty.
    EXPECT_EQ(format(frames, 3, 4), "");
}

TEST(CrashDumpName, FollowsTheRunKindAndTheExecutableName)
{
    const OlCrashHandler::LocalTime time{2024, 3, 5, 14, 7, 9};
    struct Case {
        const char* executable;
        const char* userName;
        bool developer;
        const char* expected;
    };
    // The CRC values are zlib's crc32 of the names' UTF-16LE bytes.
    const Case cases[] = {
        {"game.exe", "user", false, "/d/crash/game-20240305_140709-1DD523B7.dat"},
        {"game.exe", "山田", false, "/d/crash/game-20240305_140709-68487C71.dat"},
        {"game.exe", "user", true, "/d/crash/game-20240305_140709-user.dmp"},
        {"host_smoke", "user", true, "/d/crash/host_smoke-20240305_140709-user.dmp"},
        {"my.game.bin", "user", true, "/d/crash/my.game-20240305_140709-user.dmp"},
    };
    for (const Case& c : cases) {
        char user[64];
        // The user part has to be made first, since makeDumpFileName inserts it as given. Both
        // calls must get the same developer flag, or the user part and the extension would not
        // match.
        OlCrashHandler::makeUserPart(user, sizeof user, c.userName, c.developer);
        char name[256];
        ASSERT_TRUE(
            OlCrashHandler::makeDumpFileName(name, sizeof name, "/d/crash", c.executable, time, user, c.developer));
        EXPECT_STREQ(name, c.expected) << c.executable << " " << c.userName;
    }
    // A path that does not fit is refused and leaves an empty string, so no shortened path can be
    // used by mistake.
    char tooSmall[20];
    EXPECT_FALSE(OlCrashHandler::makeDumpFileName(tooSmall, sizeof tooSmall, "/d/crash", "game", time, "u", true));
    EXPECT_STREQ(tooSmall, "");
}

TEST(CrashDumpName, LocalTimeFromUnixSecondsAndOffset)
{
    struct Case {
        std::int64_t seconds;
        std::int64_t offset;
        OlCrashHandler::LocalTime expected;
    };
    // The offset is added to the seconds before the date is worked out, so it can change the day.
    // 23:30 on 29 February 2024 plus an hour becomes 00:30 on 1 March, 20:00 on 31 December 1999
    // plus five hours reaches 2000, and 0 minus an hour falls back into 1969.
    const Case cases[] = {
        {1709647629, 0, {2024, 3, 5, 14, 7, 9}},      {1709647629 - 9 * 3600, 9 * 3600, {2024, 3, 5, 14, 7, 9}},
        {1709249400, 0, {2024, 2, 29, 23, 30, 0}},    {1709249400, 3600, {2024, 3, 1, 0, 30, 0}},
        {946670400, 5 * 3600, {2000, 1, 1, 1, 0, 0}}, {0, -3600, {1969, 12, 31, 23, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(OlCrashHandler::toLocalTime(c.seconds, c.offset)), text(c.expected))
            << c.seconds << " " << c.offset;
    }
}

TEST(CrashFolder, TakesTheDataDirectoryOrFallsBackToTheExecutableFolder)
{
    dravel::test::TempDir data;
    const std::string dir = data.path().string();
    char folder[512];

    // Trailing slashes, even several, are dropped before "/crash" is added.
    ASSERT_TRUE(OlCrashHandler::resolveCrashFolder(folder, sizeof folder, (dir + "//").c_str(), "/opt/game"));
    EXPECT_EQ(std::string(folder), dir + "/crash");
    ASSERT_TRUE(OlCrashHandler::resolveCrashFolder(folder, sizeof folder, dir.c_str(), "/opt/game"));
    EXPECT_EQ(std::string(folder), dir + "/crash");

    // The cast gives the first element the same type as the others; a bare nullptr would keep the
    // list's type from being deduced.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "/no/such/folder/anywhere"}) {
        ASSERT_TRUE(OlCrashHandler::resolveCrashFolder(folder, sizeof folder, unusable, "/opt/game"));
        EXPECT_STREQ(folder, "/opt/game/crash");
    }
    // A file is not a folder.
    const std::string file = data.write("plain.txt", "x");
    ASSERT_TRUE(OlCrashHandler::resolveCrashFolder(folder, sizeof folder, file.c_str(), "/opt/game"));
    EXPECT_STREQ(folder, "/opt/game/crash");

    // "/opt/game/crash" needs 16 bytes with its terminator, so 8 are too few and the call fails.
    EXPECT_FALSE(OlCrashHandler::resolveCrashFolder(folder, 8, nullptr, "/opt/game"));
}

// With the last argument true, install must decline and change nothing. The SIGSEGV action is read
// before and after, by passing no new action to sigaction, and compared by handler and flags; the
// crash folder stays empty as well.
TEST(CrashHandlerInstall, LeavesTheSignalsAloneWhileADebuggerIsAttached)
{
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGSEGV, nullptr, &before), 0);
    EXPECT_FALSE(OlCrashHandler::install(true, "/tmp", true));
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGSEGV, nullptr, &after), 0);
    EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
    EXPECT_EQ(after.sa_flags, before.sa_flags);
    EXPECT_STREQ(OlCrashHandler::crashFolder(), "");
}
