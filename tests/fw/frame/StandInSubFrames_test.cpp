// The patch stand-in, run by the root frame's runner: it asks the root's
// version checker for patch information, which the offline player answers
// at once, and then follows its script.
#include "fw/frame/StandInSubFrames.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestRootFrame.h"

namespace dravel::fw::frame {
namespace {

TEST(PatchStandIns, PatchScreenIsAnsweredAtOnceOffline)
{
    test::TempDir dir;
    test::RootFramePtr root = test::makeRootFrame(dir.file("exe"), dir.file("home"));
    root->versionChecker()->createPatchInfo();
    int result = 0;
    for (int call = 0; call < 10 && result == 0; ++call) {
        result = root->runSubFramePatch(0.0);
    }
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(root->versionChecker()->patchInfo()->patchUrl.empty());
}

} // namespace
} // namespace dravel::fw::frame
