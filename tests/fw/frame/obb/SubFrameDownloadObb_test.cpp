// The OBB sub-frame on a root frame of the offline player: the local
// discovery answer from "/root/conductor.conf", the OBB folder rules and the
// display held while it exists.
#include "fw/frame/obb/SubFrameDownloadObb.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CapturingSink.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/util/ConductorBase.h"
#include "dravel/fw/util/StringUtil.h"
#include "fw/frame/DisplayHold.h"

namespace dravel::fw::frame {
namespace {

class ObbSubFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = test::makeRootFrame(dir_.file("a/b/c/exe"), dir_.file("home"));
        root_->appId_ = "com.example.c";
        root_->projectname_ = "P";
        root_->versionChecker()->createPatchInfo();
    }

    // Runs the sub-frame through the root's runner to its end.
    int runToEnd()
    {
        int result = 0;
        for (int call = 0; call < 10 && result == 0; ++call) {
            result = root_->runSubFrameDownloadObb(0.0);
        }
        return result;
    }

    // The section of the question's application, code and environment.
    std::string threePartSection() const
    {
        const std::string& key = root_->versionChecker()->queryKey();
        const auto fields = conductor::ConductorBase::splitQuery(key.c_str(), key.size());
        return fields[0] + "_" + fields[9] + "_" + fields[1];
    }

    test::TempDir dir_;
    test::RootFramePtr root_;
};

TEST_F(ObbSubFrame, OfflineBuildsUrlsFromConductorConf)
{
    dir_.write("home/data/root/conductor.conf", threePartSection() +
                                                    " {\n patch_host: h\n patch_protocol: https\n patch_port: 443\n"
                                                    " purchase_host: shop\n purchase_port: 8443\n web_host: web\n"
                                                    " web_protocol: https\n web_port: 444\n special_attr: 3\n}\n");
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink log;
    EXPECT_EQ(runToEnd(), 1);

    EXPECT_EQ(root_->versionChecker()->patchInfo()->patchUrl, "https://h:443/patch/app");
    EXPECT_EQ(root_->obbUrl_, "https://h:443/patch/app/c/rel/win/obbfiles/main.0.P.packed");
    EXPECT_EQ(root_->purchaseServerAddress_, "shop:8443");
    EXPECT_EQ(root_->spValue_, 3);
    EXPECT_EQ(root_->webServer_, (ServerAddress{"web", "https", 444}));
    const std::vector<std::string> texts = log.texts();
    const auto created = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
        return text.rfind("purchase::createConfigFile ", 0) == 0;
    });
    ASSERT_NE(created, texts.end());
    ASSERT_NE(created + 1, texts.end());
    EXPECT_EQ(created[1].rfind("purchase::createConfigFile done", 0), 0u) << created[1];
    // No obb folder under the data directory: three folders above the
    // executable's.
    EXPECT_EQ(root_->packDir_, StringUtil::normalizePath(dir_.file("a/obb")));
}

TEST_F(ObbSubFrame, WithoutConductorConfNothingIsBuiltAndTheDataObbFolderIsTaken)
{
    ::mkdir(dir_.file("home/data/obb").c_str(), 0700);
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink log;
    EXPECT_EQ(runToEnd(), 1);
    EXPECT_TRUE(root_->versionChecker()->patchInfo()->patchUrl.empty());
    EXPECT_TRUE(root_->obbUrl_.empty());
    EXPECT_FALSE(log.contains("purchase::createConfigFile"));
    EXPECT_EQ(root_->packDir_, StringUtil::normalizePath(dir_.file("home/data/obb/")));
}

TEST_F(ObbSubFrame, DisplayHeldWhileItExists)
{
    ASSERT_FALSE(DisplayHold::isHeld());
    {
        obb::SubFrameDownloadObb first;
        EXPECT_TRUE(DisplayHold::isHeld());
    }
    EXPECT_FALSE(DisplayHold::isHeld());
    // Held already (the patch sub-frame's turn): asked for only once, and
    // let go by the first to end.
    DisplayHold::acquire();
    {
        obb::SubFrameDownloadObb second;
        EXPECT_TRUE(DisplayHold::isHeld());
    }
    EXPECT_FALSE(DisplayHold::isHeld());
}

} // namespace
} // namespace dravel::fw::frame
