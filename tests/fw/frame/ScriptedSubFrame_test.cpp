// The scripted sub-frame stand-ins: scripts and their text form.
#include "dravel/fw/frame/ScriptedSubFrame.h"

#include <gtest/gtest.h>

#include <vector>

#include "RecordingSubFrame.h"

namespace dravel::fw::frame {
namespace {

// The scripts are kept per kind outside the fixture, so TearDown resets them for the next test.
// The log is declared before the host and therefore outlives it.
struct ScriptedSubFrames : ::testing::Test {
    void TearDown() override { resetSubFrameScripts(); }

    testing::Log log;
    testing::RecordingSubFrame host{log};

    // Collects one result per call. The host keeps its child between calls and also between two
    // uses of run, so a sub-frame that has not ended is continued rather than made anew.
    std::vector<int> run(SubFrameKind kind, int calls)
    {
        std::vector<int> results;
        const FrameBase::SubFrameCreator make = [kind]() -> FrameBase* { return new ScriptedSubFrame(kind); };
        for (int i = 0; i < calls; ++i) {
            results.push_back(host.runSubFrame(make, 0.016));
        }
        return results;
    }
};

TEST_F(ScriptedSubFrames, FollowTheirKindsScript)
{
    EXPECT_EQ(run(SubFrameKind::Patch, 1), std::vector<int>{1}); // default: one frame, exit 1

    setSubFrameScript(SubFrameKind::Patch,
                      SubFrameScript{.initFrames = 2, .updateFrames = 3, .exitCode = 9, .terminateFrames = 1});
    // Two waiting initialisations, three updates, one waiting termination.
    EXPECT_EQ(run(SubFrameKind::Patch, 6), (std::vector<int>{0, 0, 0, 0, 0, 9}));
    EXPECT_EQ(host.child(), nullptr);

    setSubFrameScript(SubFrameKind::Patch, SubFrameScript{.initResult = -5});
    EXPECT_EQ(run(SubFrameKind::Patch, 1), std::vector<int>{-5});
    EXPECT_EQ(run(SubFrameKind::Standby, 1), std::vector<int>{1}); // other kinds keep theirs

    setSubFrameScript(SubFrameKind::Patch, SubFrameScript{.exitCode = 0}); // never ends by itself
    EXPECT_EQ(run(SubFrameKind::Patch, 5), (std::vector<int>{0, 0, 0, 0, 0}));
    ASSERT_NE(host.child(), nullptr);

    resetSubFrameScripts();
    // Resetting restores the stored script even while a sub-frame of that kind is still alive.
    EXPECT_EQ(subFrameScript(SubFrameKind::Patch), SubFrameScript{});
}

TEST_F(ScriptedSubFrames, ParseTheTextForm)
{
    SubFrameScripts scripts;
    std::string error;
    ASSERT_TRUE(
        parseSubFrameScripts("logo=-5,patch=1,standby.initFrames=3,standby.init=2,standby.updateFrames=4,"
                             "standby.terminateFrames=2",
                             scripts, error))
        << error;
    // A bare kind sets the exit code, a dotted name sets one field, and fields not named keep
    // their defaults.
    EXPECT_EQ(scripts, (SubFrameScripts{
                           {SubFrameKind::Logo, SubFrameScript{.exitCode = -5}},
                           {SubFrameKind::Patch, SubFrameScript{.exitCode = 1}},
                           {SubFrameKind::Standby,
                            SubFrameScript{.initResult = 2, .initFrames = 3, .updateFrames = 4, .terminateFrames = 2}},
                       }));
    // The map is still full from the parse above, so this shows that a successful parse replaces
    // its contents rather than adding to them.
    ASSERT_TRUE(parseSubFrameScripts("", scripts, error));
    EXPECT_TRUE(scripts.empty());

    const SubFrameScripts before{{SubFrameKind::Logo, SubFrameScript{.exitCode = 7}}};
    // The bad entries cover a missing or unknown name, text that is not wholly a number, a
    // negative frame count and a value too large for a 32-bit int. In "patch=1,,logo=2" the first
    // entry is valid, yet it must not reach the result.
    for (const char* bad : {"logo", "nosuch=1", "application=1", "logo=x", "logo=1x", "logo=", "logo.bogus=1",
                            "logo.initFrames=-1", "patch=1,,logo=2", "logo=99999999999"}) {
        scripts = before;
        error.clear();
        EXPECT_FALSE(parseSubFrameScripts(bad, scripts, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(scripts, before) << bad;
    }
}

} // namespace
} // namespace dravel::fw::frame
