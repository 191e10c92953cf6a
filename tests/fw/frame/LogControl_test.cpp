// The log file writer: lines reach the file in order, from any thread, masked,
// in a private new file, and the last ones are not lost at shutdown.
#include "fw/frame/LogControl.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "dravel/fw/util/LogOutput.h"

namespace dravel::fw::frame {
namespace {

// Returns an empty list while the file does not exist, so a test may poll before the writer has
// created it. Line ends are removed, and a final line end adds no empty entry.
std::vector<std::string> fileLines(const test::TempDir& dir, const char* name)
{
    if (!std::filesystem::exists(dir.file(name))) {
        return {};
    }
    std::istringstream in(dir.read(name));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string numbered(const char* prefix, int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s %04d", prefix, i);
    return text;
}

// Nothing connects debugPrint to the writer here; constructing the LogControl is enough for the
// lines to reach the file.
TEST(LogControl, ThousandLinesInOrder)
{
    const test::TempDir dir;
    LogControl writer(dir.file("run.log"));
    for (int i = 0; i < 1000; ++i) {
        debugPrint("line %04d\n", i);
    }
    // The writer is still running: the lines must arrive without a shutdown.
    std::vector<std::string> lines;
    // The limit only ends a failing run. A good run leaves the loop as soon as 1000 lines are
    // there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((lines = fileLines(dir, "run.log")).size() < 1000 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Must stop the test on a mismatch, because the loop below indexes lines up to 999.
    ASSERT_EQ(lines.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(lines[i], numbered("line", i)) << "at line " << i;
    }
}

// The inner scope ends before the file is read, so the destructor has to write whatever is still
// queued.
TEST(LogControl, LinesQueuedAtShutdownAreWritten)
{
    const test::TempDir dir;
    {
        LogControl writer(dir.file("run.log"));
        for (int i = 0; i < 500; ++i) {
            writer.write(numbered("last", i));
        }
    }
    const std::vector<std::string> lines = fileLines(dir, "run.log");
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines.front(), "last 0000");
    EXPECT_EQ(lines.back(), "last 0499");
}

// Lines of different threads may mix in any way; only the order within each thread and the total
// of 1000 are checked.
TEST(LogControl, ConcurrentWritersKeepEachThreadsOrder)
{
    const test::TempDir dir;
    constexpr int kThreads = 4;
    constexpr int kLinesPerThread = 250;
    {
        LogControl writer(dir.file("run.log"));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value, since the loop changes t while earlier
            // threads still run.
            threads.emplace_back([t] {
                for (int i = 0; i < kLinesPerThread; ++i) {
                    debugPrint("t%d %04d", t, i);
                }
            });
        }
        // All threads are joined while the writer still lives, so no line is printed after it has
        // detached.
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    // Holds the number expected next from each thread. When "t2 0005" is read, next[2] must be 5
    // and then becomes 6.
    std::vector<int> next(kThreads, 0);
    const std::vector<std::string> lines = fileLines(dir, "run.log");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesPerThread));
    for (const std::string& line : lines) {
        int thread = -1;
        int index = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "t%d %d", &thread, &index), 2) << line;
        // Checked before the number is used as an index into next.
        ASSERT_TRUE(thread >= 0 && thread < kThreads) << line;
        EXPECT_EQ(index, next[thread]++) << line;
    }
}

// Each run starts a new private file, and only the live writer receives lines.
TEST(LogControl, StartsNewPrivateFileAndDetachesWhenDestroyed)
{
    const test::TempDir dir;
    const std::string path = dir.write("run.log", "previous run\n");
    // The old file is made readable to others, so the 0600 found at the end shows that its mode
    // was not carried over.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    {
        LogControl writer(path);
        debugPrint("this run");
    }
    debugPrint("after the writer");

    EXPECT_EQ(dir.read("run.log"), "this run\n");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// How far the mask reaches depends on the form: a token ends at the next space, so the user stays
// readable, a Cookie header is hidden to the end of its line, and a JSON value keeps its quotes.
TEST(LogControl, SecretsAreMaskedInTheFile)
{
    const test::TempDir dir;
    {
        LogControl writer(dir.file("run.log"));
        writer.write("login token=abc123 user=mika");
        writer.write("Cookie: session=s3cr3tvalue");
        writer.write("{\"password\": \"hunter2\"}");
    }
    const std::string text = dir.read("run.log");
    EXPECT_EQ(text, "login token=*** user=mika\nCookie: ***\n{\"password\": \"***\"}\n");
}

// Decoding stops at the first character outside the alphabet, and padding is optional. In
// "TWFuTWE" the first four characters give "Man"; the other three hold 18 bits, enough for the two
// bytes "Ma". A leading "=" or "*" gives nothing, and a line end cuts off what follows.
TEST(LogControl, Base64DecodesTheAlphabetPrefix)
{
    struct Case {
        const char* text;
        std::string bytes;
    };
    const Case cases[] = {
        {"TWFu", "Man"}, {"TWFuTWE=", "ManMa"}, {"TWFuTWE", "ManMa"}, {"TWFuTQ==", "ManM"},  {"TWFuTQ", "ManM"},
        {"", ""},        {"=TWFu", ""},         {"*TWFu", ""},        {"TWFu\nTWFu", "Man"}, {"+/+/", "\xfb\xff\xbf"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> decoded = decodeBase64(c.text);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.bytes) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace dravel::fw::frame
