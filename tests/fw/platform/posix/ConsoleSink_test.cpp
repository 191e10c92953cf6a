/*
 * Checks the log sink that writes numbered lines to stderr and passes each message with a level
 * tag to an optional bridge callback, and the masking of secret values in text. The sink's switch,
 * its bridge and the frame counter are process-wide, so the fixture sets them before each test and
 * puts them back afterwards. Each check sends one message while stderr points at a scratch file,
 * then compares the file's text, the lines the bridge collected, or both. The masking table calls
 * its function directly and needs no fixture.
 */
#include "dravel/fw/platform/ConsoleSink.h"

#include "CapturingSink.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace platform = dravel::fw::platform;
using orlet::OlLogLevel;

namespace {

struct BridgeLine {
    std::string tag;
    std::string message;
};
// Global because the bridge is a plain function pointer with no context argument to carry a
// fixture; SetUp empties it so that lines do not leak between tests.
std::vector<BridgeLine> g_bridgeLines;

void recordBridgeLine(const char* tag, const char* message)
{
    g_bridgeLines.push_back({tag, message});
}

// Runs the sink with stderr sent to a file and returns what it wrote.
class ConsoleSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_bridgeLines.clear();
        platform::setConsoleSinkEnabled(true);
        platform::setLogBridge(&recordBridgeLine);
        platform::setRootFrameCounter(0);
    }
    void TearDown() override
    {
        platform::setConsoleSinkEnabled(false);
        platform::setLogBridge(nullptr);
        platform::setRootFrameCounter(0);
    }

    std::string sinkOutput(OlLogLevel level, const std::string& text)
    {
        const std::string path = scratch_.file("stderr.txt");
        // Truncated on each call, so the result holds the output of this one message only.
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Keeps a second descriptor for the real stderr; without it the redirection below could
        // not be undone and later test output would land in the file.
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(file, STDERR_FILENO);
        platform::consoleLogSink(level, text.c_str());
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        ::close(file);
        return scratch_.read("stderr.txt");
    }

    dravel::test::TempDir scratch_;
    dravel::test::ScopedLogThreshold threshold_{OlLogLevel::Debug};
};

} // namespace

TEST_F(ConsoleSinkTest, PrefixesTheFrameNumberAndEndsEveryLine)
{
    struct Case {
        std::uint32_t counter;
        std::string text;
        std::string expected;
    };
    // A newline is added only where the text lacks one, and empty text still gives a prefixed
    // line. 70000 - 65536 = 4464, hence the wrapped number. A leading byte-order mark is dropped
    // only when the text is valid UTF-8.
    const Case cases[] = {
        {0, "plain", "<000000> plain\n"},
        {12, "already ended\n", "<000012> already ended\n"},
        {70000, "wrapped", "<004464> wrapped\n"}, // the counter is shown as 16 bits
        {0, "", "<000000> \n"},
        {0, "日本語の行", "<000000> 日本語の行\n"},
        {0, "\xEF\xBB\xBF日本語の行\n", "<000000> 日本語の行\n"},
        // Not UTF-8: passed on byte for byte, byte-order mark and all.
        {0, "\xEF\xBB\xBF\xFF\xFE broken", "<000000> \xEF\xBB\xBF\xFF\xFE broken\n"},
    };
    for (const Case& c : cases) {
        platform::setRootFrameCounter(c.counter);
        EXPECT_EQ(sinkOutput(OlLogLevel::Info, c.text), c.expected) << c.text;
    }
}

TEST_F(ConsoleSinkTest, TagsEveryLineForTheBridgeEvenBelowTheThreshold)
{
    // Narrows the console to errors for this test. The bridge must still get all three messages,
    // in the order sent, and the Debug one carries an empty tag.
    dravel::test::ScopedLogThreshold errorsOnly(OlLogLevel::Error);
    EXPECT_EQ(sinkOutput(OlLogLevel::Warn, "low disk"), "");
    EXPECT_EQ(sinkOutput(OlLogLevel::Error, "lost file"), "<000000> lost file\n");
    EXPECT_EQ(sinkOutput(OlLogLevel::Debug, "detail"), "");

    ASSERT_EQ(g_bridgeLines.size(), 3u);
    EXPECT_EQ(g_bridgeLines[0].tag, "[WRN]");
    EXPECT_EQ(g_bridgeLines[0].message, "low disk");
    EXPECT_EQ(g_bridgeLines[1].tag, "[ERR]");
    EXPECT_EQ(g_bridgeLines[2].tag, "");
}

TEST_F(ConsoleSinkTest, DoesNothingWhileDisabledOrWithoutABridge)
{
    // Switching the sink off silences the bridge as well, whereas removing the bridge leaves the
    // console working.
    platform::setConsoleSinkEnabled(false);
    EXPECT_EQ(sinkOutput(OlLogLevel::Error, "quiet"), "");
    EXPECT_TRUE(g_bridgeLines.empty());

    platform::setConsoleSinkEnabled(true);
    platform::setLogBridge(nullptr);
    EXPECT_EQ(sinkOutput(OlLogLevel::Error, "console only"), "<000000> console only\n");
    EXPECT_TRUE(g_bridgeLines.empty());
}

TEST_F(ConsoleSinkTest, KeepsSecretsFromTheBridge)
{
    // The returned console text is ignored here; only the bridge's copy is checked for the mask.
    sinkOutput(OlLogLevel::Warn, "login failed: token=abc123 user=kai");
    ASSERT_EQ(g_bridgeLines.size(), 1u);
    EXPECT_EQ(g_bridgeLines[0].message, "login failed: token=*** user=kai");
}

TEST(RedactSecrets, MasksTheValuesOfSecretKeys)
{
    // An unquoted value ends at '&', a space or a comma, a quoted one at its closing quote, where
    // an escaped quote does not count. Cookie and Authorization lose the rest of their line. A key
    // word without a separator, or with nothing after it, leaves the text as it was.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"token=abc123&next=1", "token=***&next=1"},
        {"GET /api?access_token=xyz HTTP/1.1", "GET /api?access_token=*** HTTP/1.1"},
        {R"({"password": "p\"w d", "name": "kai"})", R"({"password": "***", "name": "kai"})"},
        {"Password : hunter2, retry", "Password : ***, retry"},
        {"client_secret='s3'", "client_secret='***'"},
        {"Cookie: a=1; b=2\nnext line", "Cookie: ***\nnext line"},
        {"Authorization: Bearer eyJhbGci", "Authorization: ***"},
        {"token expired, password reset", "token expired, password reset"},
        {"refreshToken:", "refreshToken:"},
        {"nothing to hide", "nothing to hide"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::redactSecrets(c.text), c.expected) << c.text;
    }
}
