// The patch and expansion-data stand-ins, run by the root frame's runners:
// they ask the root's version checker for patch information and, offline,
// the expansion-data one builds the patch URLs from its local discovery file
// into the root frame's server settings.
#include "fw/frame/StandInSubFrames.h"

#include <gtest/gtest.h>

#include <string>

#include "CapturingSink.h"
#include "TempDir.h"
#include "TestRootFrame.h"

namespace dravel::fw::frame {
namespace {

class PatchStandIns : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        root_->appId_ = "a.b.c";
        root_->projectname_ = "P";
        root_->versionChecker()->createPatchInfo();
    }

    // Calls a runner until its sub-frame is gone (a few calls at most).
    template <class Runner>
    int runToEnd(Runner run)
    {
        int result = 0;
        for (int call = 0; call < 10 && result == 0; ++call) {
            result = (root_.get()->*run)(0.0);
        }
        return result;
    }
    // Runs the expansion-data sub-frame with `discoveryFile` to its end.
    int runDownload(const std::string& discoveryFile)
    {
        root_->setSubFrameFactory(SubFrameKind::DownloadObb,
                                  [discoveryFile] { return new obb::SubFrameDownloadObb(discoveryFile); });
        return runToEnd(&MainFrameLocal::runSubFrameDownloadObb);
    }

    test::TempDir dir_;
    test::RootFramePtr root_;
};

TEST_F(PatchStandIns, DownloadBuildsTheUrlsFromTheDiscoveryFile)
{
    const std::string file = dir_.write("conductor.conf",
                                        "pp {\n ht: shop\n po: 8443\n}\npt {\n pr: https\n ht: h\n po: 443\n sp: 3\n}\n"
                                        "wb {\n pr: https\n ht: web\n po: 443\n}\ngm {\n hw: 2|5\n}\n");
    EXPECT_EQ(runDownload(file), 1);

    EXPECT_EQ(root_->versionChecker()->patchInfo()->patchUrl, "https://h:443/patch/app");
    EXPECT_EQ(root_->obbUrl_, "https://h:443/patch/app/c/rel/win/obbfiles/main.0.P.packed");
    EXPECT_EQ(root_->obbDevUrl_, "https://h:443/patch/app/c/rel/win/obbfiles/main.dev.P.packed");
    EXPECT_EQ(root_->purchaseServerAddress_, "shop:8443");
    EXPECT_EQ(root_->spValue_, 3);
    EXPECT_EQ(root_->webServer_, (ServerAddress{"web", "https", 443}));
    EXPECT_EQ(root_->mediaLimit_, 2);
    EXPECT_EQ(root_->mediaMode_, 5);
}

TEST_F(PatchStandIns, WithoutADiscoveryFileNothingIsBuilt)
{
    test::CapturingSink log;
    EXPECT_EQ(runDownload(dir_.file("missing.conf")), 1);
    EXPECT_TRUE(log.contains("no local discovery file"));
    EXPECT_EQ(runDownload(""), 1);
    EXPECT_TRUE(root_->versionChecker()->patchInfo()->patchUrl.empty());
    EXPECT_TRUE(root_->obbUrl_.empty());

    // The patch screen is answered at once as well and follows its script.
    EXPECT_EQ(runToEnd(&MainFrameLocal::runSubFramePatch), 1);
}

} // namespace
} // namespace dravel::fw::frame
