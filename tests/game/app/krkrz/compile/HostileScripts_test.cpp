// Scripts that would hold the player: labels that jump to each other without
// a wait, files that call each other without end, and files whose bytes the
// reading passes over (a NUL, CR-only line ends, UTF-16).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "CapturingSink.h"
#include "../FlowTagFixture.h"
#include "../KagImageFolder.h"
#include "orlet/OlMemory.h"

namespace dravel::test::kag::hostile {

namespace Kag = mirel::app::krkrz::Kag;

std::size_t warningsWith(const CapturingSink& log, std::string_view text)
{
    const auto entries = log.entries();
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [text](const auto& entry) {
        return entry.level == orlet::OlLogLevel::Warn && entry.text.find(text) != std::string::npos;
    }));
}

class KagJump : public FlowTagFixture {};

// Each frame ends, the loop goes on in the next, and each file is warned of
// once, by name and label.
TEST_F(KagJump, SelfJumpEndsFrame)
{
    folder_.write("self.ks", "*top\n@jump target=*top\n");
    folder_.write("pair.ks", "*ping\n@jump target=*pong\n*pong\n@jump target=*ping\n");
    const struct Case {
        const char* file;
        const char* label;
    } cases[] = {{"self.ks", "*top"}, {"pair.ks", "*p"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CapturingSink log;
        const std::shared_ptr<Scenario> scenario = start(c.file);
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(scenario->update(nullptr), 0);
            ASSERT_NE(scenario->currentSpan(), nullptr) << "the loop never ends the script";
        }
        EXPECT_EQ(warningsWith(log, c.file), 1u);
        EXPECT_EQ(warningsWith(log, std::string("at label ") + c.label), 1u);
    }
}

class KagCall : public FlowTagFixture {
protected:
    // A file calling `callee` on its first line, with enough lines behind the
    // call that each compiled copy of it weighs.
    static std::string callingScript(const char* callee)
    {
        std::string text = std::string("@call storage=") + callee + "\n";
        for (int line = 0; line < 400; ++line) {
            text += "*filler" + std::to_string(line) + "\n;" + std::string(60, 'x') + "\n";
        }
        return text;
    }
};

// main.ks and sub.ks call each other: the stack stops at its limit with an
// error, the calls unwind, and the memory the stack holds stops growing
// with its depth (counted by the program's allocator).
TEST_F(KagCall, MutualCallsBounded)
{
    folder_.write("main.ks", callingScript("sub.ks"));
    folder_.write("sub.ks", callingScript("main.ks"));
    const std::uint64_t before = orlet::OlMemoryProvider::getAllocatedBytes();
    std::uint64_t oneScript = 0;
    {
        const std::shared_ptr<Scenario> copy = start("main.ks");
        oneScript = orlet::OlMemoryProvider::getAllocatedBytes() - before;
    }
    CapturingSink log;
    start("main.ks");
    std::size_t deepest = 0;
    std::uint64_t atDepth8 = 0;
    std::uint64_t atDeepest = 0;
    for (int frame = 0; frame < 2000 && !(deepest > 0 && Kag::pendingScenarios().empty()); ++frame) {
        const std::shared_ptr<Scenario> running = Kag::runningScenario();
        ASSERT_NE(running, nullptr);
        running->update(nullptr);
        const std::size_t depth = Kag::pendingScenarios().size();
        if (depth == 8 && atDepth8 == 0) {
            atDepth8 = orlet::OlMemoryProvider::getAllocatedBytes();
        }
        if (depth > deepest) {
            deepest = depth;
            atDeepest = orlet::OlMemoryProvider::getAllocatedBytes();
        }
    }
    EXPECT_EQ(deepest, Kag::kMaxCallDepth);
    EXPECT_TRUE(Kag::pendingScenarios().empty()) << "the calls unwind";
    EXPECT_TRUE(log.contains("call of sub.ks refused") || log.contains("call of main.ks refused"));
    ASSERT_GT(atDepth8, 0u);
    EXPECT_LT(atDeepest - atDepth8, 2 * oneScript) << "one compiled script is " << oneScript << " bytes";
}

class KagScript : public FlowTagFixture {};

// The reading stays as it is (the text ends at a NUL, CR-only ends and UTF-16
// give one line); one warning names the file and what was found.
TEST_F(KagScript, NulAndCrOnlyWarn)
{
    using namespace std::string_literals;
    folder_.write("nul.ks", "*a\n@wait time=1\n\0*b\n"s);
    folder_.write("cr.ks", "*a\r@wait time=1\r*b\r");
    folder_.write("utf16.ks", "\xFF\xFE*\0a\0\n\0"s);
    folder_.write("plain.ks", "*a\r\n@wait time=1\r\n");
    const struct Case {
        const char* file;
        const char* found;
        std::size_t lines;
    } cases[] = {
        {"nul.ks", "a NUL byte at line 3", 2},
        {"cr.ks", "no LF line ends", 1},
        {"utf16.ks", "a UTF-16 byte-order mark", 1},
        {"plain.ks", nullptr, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CapturingSink log;
        const std::shared_ptr<Scenario> scenario = start(c.file);
        ASSERT_NE(scenario->lines(), nullptr);
        EXPECT_EQ(scenario->lines()->size(), c.lines);
        EXPECT_EQ(warningsWith(log, c.file), c.found != nullptr ? 1u : 0u);
        if (c.found != nullptr) {
            EXPECT_EQ(warningsWith(log, c.found), 1u);
        }
    }
}

// A script the loader reads arrives with zeros after its bytes: they are not
// the script's, and a NUL is warned of only when text follows it.
TEST_F(KagScript, LoaderBufferNoNulWarning)
{
    using namespace std::string_literals;
    KagImageFolder folder;
    folder.addLooseScript("clean.ks", "*a\n@wait time=1\n*b\n");
    folder.addLooseScript("closed.ks", "*a\n@wait time=1\n\0\0"s);
    folder.addLooseScript("cut.ks", "*a\n@wait time=1\n\0*b\n"s);
    folder.start();
    const struct Case {
        const char* file;
        std::size_t warnings;
        std::size_t lines;
    } cases[] = {{"clean.ks", 0, 3}, {"closed.ks", 0, 2}, {"cut.ks", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CapturingSink log;
        const auto scenario = std::make_shared<Scenario>(c.file, Scenario::kNoStartLine, nullptr);
        scenario->load(nullptr, Scenario::kNoStartLine);
        ASSERT_NE(scenario->loadId(), 0) << "read by the loader, not as a loose resource";
        ASSERT_TRUE(pollUntil([] {}, [&] { return !scenario->poll(); }));
        ASSERT_NE(scenario->lines(), nullptr);
        EXPECT_EQ(scenario->lines()->size(), c.lines);
        EXPECT_EQ(warningsWith(log, c.file), c.warnings);
        EXPECT_EQ(warningsWith(log, "a NUL byte at line 3"), c.warnings);
    }
}

} // namespace dravel::test::kag::hostile
