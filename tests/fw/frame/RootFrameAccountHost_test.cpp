// The root frame as the external account links see it: the maker-ID site's
// settings of the engine section with their https defaults, the server
// environment and the offline player.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/config/DravelConfig.h"

namespace dravel::fw::frame {
namespace {

TEST(RootFrameAccountHost, MakerIdSiteComesFromTheEngineSection)
{
    test::TempDir dir;
    const test::RootFramePtr root = test::makeRootFrame(dir.file("exe"), dir.file("home"));
    util::DravelConfig::unload();
    util::DravelConfig::load("dravel {\n}\n");
    const MakerIdSite defaults = root->externalAccountHost_.makerIdSite();
    EXPECT_FALSE(defaults.host.empty());
    for (const std::string& link : defaults.links) {
        EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
    }
    util::DravelConfig::unload();
    util::DravelConfig::load("dravel {\n makerid_host: 127.0.0.1:8443\n makerid_link_help: https://h.example/x\n}\n");
    const MakerIdSite set = root->externalAccountHost_.makerIdSite();
    EXPECT_EQ(set.host, "127.0.0.1:8443");
    EXPECT_EQ(set.links[2], "https://h.example/x");
    EXPECT_EQ(set.links[0], defaults.links[0]);
    util::DravelConfig::unload();

    root->serverenv_ = "qa";
    EXPECT_EQ(root->externalAccountHost_.serverEnvironment(), "qa");
    EXPECT_TRUE(root->accountFrameHost_.isOfflineApplication());
    EXPECT_EQ(&root->accountFrameHost_.externalAccounts(), root->externalAccounts_.get());
}

} // namespace
} // namespace dravel::fw::frame
