// The tool's function and page keys reach the root frame's remote key
// queue as a press and a release.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "CapturingSink.h"
#include "R2velHandlerBridge.h"
#include "TempDir.h"
#include "TestRootFrame.h"

namespace {

using KeyAction = std::tuple<int, int, int>; // action, key, modifiers

// Holds a root frame and a bridge joined by the key callback, so a command run through `tool_`
// ends up as events in the frame's window queue. The tests read that queue through `queued()`,
// which also empties it, so each expectation sees just the actions since the last call.
class R2velKeys : public ::testing::Test {
protected:
    // As the root frame hands them in when it makes the bridge.
    void SetUp() override
    {
        tool_.bridge().setFrameCalls(
            {[this](int action, int key, int modifiers) { frame_->queueRemoteKeyAction(action, key, modifiers); }, {}});
    }

    std::vector<KeyAction> queued()
    {
        // The queue has to hold remote key events alone: another kind fails the check but is still
        // added to the list.
        std::vector<KeyAction> actions;
        dravel::test::hostOf(*frame_).windowEvents().drain([&actions](const dravel::fw::input::WindowEvent& event) {
            EXPECT_EQ(event.kind, dravel::fw::input::WindowEvent::Kind::RemoteKey);
            actions.emplace_back(event.a, event.b, event.c);
        });
        return actions;
    }

    dravel::test::TempDir dir_;
    // Declared after `dir_`, whose paths its initializer needs, and before `tool_`, so the bridge
    // holding the callback into the frame is destroyed first.
    dravel::test::RootFramePtr frame_ = dravel::test::makeRootFrame(dir_.file(""), dir_.file(""));
    dravel::test::R2velHandlerBridge tool_;
};

TEST_F(R2velKeys, ShiftF5PressRelease)
{
    EXPECT_EQ(tool_.reply("F5", "shift"), "(empty)");
    EXPECT_EQ(queued(), (std::vector<KeyAction>{{1, 294, 1}, {0, 294, 1}}));
}

TEST_F(R2velKeys, EveryNameAndModifier)
{
    const std::pair<const char*, int> keys[] = {
        {"F1", 290}, {"F2", 291}, {"F3", 292},  {"F4", 293},  {"F5", 294},  {"F6", 295},      {"F7", 296},
        {"F8", 297}, {"F9", 298}, {"F10", 299}, {"F11", 300}, {"F12", 301}, {"PAGE_UP", 266}, {"PAGE_DOWN", 267}};
    for (const auto& [name, code] : keys) {
        SCOPED_TRACE(name);
        EXPECT_EQ(tool_.reply(name), "(empty)");
        EXPECT_EQ(queued(), (std::vector<KeyAction>{{1, code, 0}, {0, code, 0}}));
    }
    // Shift only for the exact text; the text ends at a NUL.
    for (const std::string body : {"Shift", "shift2", "shif", " shift", ""}) {
        SCOPED_TRACE(body);
        tool_.reply("PAGE_DOWN", body);
        EXPECT_EQ(queued(), (std::vector<KeyAction>{{1, 267, 0}, {0, 267, 0}}));
    }
    // The length of 7 is explicit because a plain literal would stop at the NUL; the two bytes
    // after "shift" must not spoil the match.
    tool_.reply("PAGE_UP", std::string("shift\0x", 7));
    EXPECT_EQ(queued(), (std::vector<KeyAction>{{1, 266, 1}, {0, 266, 1}}));
    EXPECT_EQ(tool_.reply("F13"), "(empty)");
    EXPECT_TRUE(queued().empty()) << "no handler under other names";
}

TEST_F(R2velKeys, LoggedAndHarmlessWithoutARootFrame)
{
    const dravel::test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    dravel::test::CapturingSink sink;
    tool_.reply("F10");
    EXPECT_TRUE(sink.contains("KeyAction[F10:] from DBT"));
    tool_.reply("F7", "shift");
    EXPECT_TRUE(sink.contains("KeyAction[F7:shift] from DBT"));
    // Throws away the four events of F10 and F7, so the last check sees what F1 alone does.
    queued();
    tool_.bridge().setFrameCalls({});
    EXPECT_EQ(tool_.reply("F1", "shift"), "(empty)");
    EXPECT_TRUE(queued().empty());
}

} // namespace
