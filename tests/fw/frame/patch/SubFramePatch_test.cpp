// The patch sub-frame over a host of the test's own: the notices a patch
// environment asks for (and the update address they queue), the session it
// opens, the error dialog of a failed connection check, a patch run to its
// end, and the roads without a display; then once through the root frame's
// runner as the offline player boots.
#include "fw/frame/patch/SubFramePatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../../menu/RecordingMenuHost.h"
#include "TempDir.h"
#include "TestRootFrame.h"
#include "dravel/fw/frame/VersionChecker.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/menu/MenuObject.h"
#include "dravel/fw/platform/AppEnvironment.h"
#include "fw/frame/DisplayHold.h"
#include "fw/frame/PatchDownloaderToolHost.h"
#include "fw/frame/patch/PatchFrameHost.h"

namespace dravel::fw::frame::patch {
namespace {

// The MD5 of an empty applied list: what a fresh installation's digest is.
constexpr const char* kEmptyListDigest = "d41d8cd98f00b204e9800998ecf8427e";

// The checker's side: offline it answers at once without patch
// information, online with `environment` as the server's answer.
class CheckerHost final : public VersionChecker::Host {
public:
    explicit CheckerHost(std::string patchDirectory) : patchDirectory_(std::move(patchDirectory)) {}

    std::string patchDirectory() const override { return patchDirectory_; }
    std::string patchPlatform() const override { return "win"; }
    std::string osName() const override { return "win"; }
    std::string applicationId() const override { return "a.b.c"; }
    std::string serverEnvironment() const override { return "rel"; }
    std::int64_t applicationVersion() const override { return 1; }
    std::int32_t languageIndex() const override { return 0; }
    std::string deploymentText() const override { return {}; }
    std::string deviceName() const override { return {}; }
    std::string projectName() const override { return {}; }
    std::string discoveryHostName() const override { return {}; }
    bool isOfflineApplication() const override { return offline; }
    int queryServer(const std::string&, std::string& answer) override
    {
        answer = environment;
        return 1;
    }
    void setPurchaseServerAddress(std::string) override {}
    void setSpValue(std::int32_t) override {}
    void setWebServer(ServerAddress) override {}
    void setMediaModePair(std::int32_t, std::int32_t) override {}
    void setObbUrls(std::string, std::string) override {}

    bool offline = true;
    std::string environment;

private:
    std::string patchDirectory_;
};

class FakeFrameHost final : public PatchFrameHost {
public:
    explicit FakeFrameHost(const std::string& dataDirectory)
        : dataDirectory_(dataDirectory),
          checkerHost(dataDirectory + "/.patch/"),
          checker(checkerHost),
          downloaderHost(dataDirectory, &checker),
          downloader(downloaderHost)
    {
        checker.createPatchInfo();
    }

    VersionChecker* versionChecker() override { return &checker; }
    PatchDownloader* patchDownloader() override { return &downloader; }
    tvn::gui::GuiManager* systemGuiManager() override { return nullptr; }
    std::string dataDirectory() const override { return dataDirectory_; }
    bool isHeadless() const override { return headless; }
    bool isOfflineApplication() const override { return checkerHost.offline; }
    bool enablePatch() const override { return patchEnabled; }
    std::string purchaseServerAddress() const override { return purchaseAddress; }
    void applyMediaMode() override {}
    void blockInputForRun() override { ++inputBlocks; }
    int openSession() override { return ++sessionCalls >= 3 ? 1 : 0; }
    int checkConnection() override
    {
        ++checkCalls;
        return checkAnswer;
    }

    std::string dataDirectory_;
    CheckerHost checkerHost;
    VersionChecker checker;
    PatchDownloaderToolHost downloaderHost;
    PatchDownloader downloader;
    bool headless = false;
    bool patchEnabled = true;
    std::string purchaseAddress;
    int checkAnswer = 1;
    int inputBlocks = 0;
    int sessionCalls = 0;
    int checkCalls = 0;
};

// A dialog as it was first seen open.
struct ShownDialog {
    orlet::OlQID messageKey;
    std::string messageText;
    bool hasMessageText = false;
    bool backKeyAllowed = false;
    std::int32_t errorCode = 0;
    std::int32_t style = 0;
};

class PatchSubFrame : public ::testing::Test {
protected:
    ~PatchSubFrame() override
    {
        platform::setUpdateUrl("");
        menu::MenuApi::setHost(nullptr);
    }

    // Online, with a patch environment of these sections.
    void serve(const std::string& environment)
    {
        host_.checkerHost.offline = false;
        host_.checkerHost.environment = environment;
    }

    // Runs the sub-frame's life; the dialogs the test decides are answered
    // with `answer` once they are open. The exit code, or nothing when
    // onUpdate has not ended within `frames`.
    std::optional<int> runToEnd(std::optional<int> answer = 0, int frames = 600)
    {
        std::optional<int> exit;
        {
            SubFramePatch frame(&host_);
            EXPECT_TRUE(DisplayHold::isHeld());
            while (frame.onInitialize() == 0) {
            }
            for (int i = 0; i < frames && !exit; ++i) {
                if (const int result = frame.onUpdate(1.0f / 60.0f); result != 0) {
                    exit = result;
                }
                for (const menu::MenuObject* menu : menu::MenuApi::openMenus()) {
                    if (menu->kind == menu::MenuObject::kDialog && menu->id > lastShownId_) {
                        shown_.push_back({menu->messageKey, menu->messageText, menu->hasMessageText,
                                          menu->backKeyAllowed, menu->errorCode, menu->style});
                        lastShownId_ = menu->id;
                    }
                    if (menu->result < 0 && answer) {
                        menu::MenuApi::decide(menu->id, *answer);
                    }
                }
            }
            frame.onUpdateEnded();
            while (frame.onTerminate() == 0) {
            }
        }
        EXPECT_FALSE(DisplayHold::isHeld());
        EXPECT_FALSE(host_.checker.isPatchScreen());
        return exit;
    }

    test::TempDir dir_;
    FakeFrameHost host_{dir_.file("data")};
    std::vector<ShownDialog> shown_;
    std::int32_t lastShownId_ = 0;
};

TEST_F(PatchSubFrame, OfflineOpensSessionEndsWith1)
{
    EXPECT_EQ(runToEnd(), 1);
    EXPECT_EQ(host_.sessionCalls, 3) << "opened until it answers";
    EXPECT_EQ(host_.checkCalls, 0);
    EXPECT_EQ(host_.inputBlocks, 0) << "no patch run";
    EXPECT_TRUE(shown_.empty());
}

TEST_F(PatchSubFrame, UpdateNoticeWinsOverMaintenance)
{
    serve("pt {\n pe: rel\n dl: https://example.com/update\n}\ngm {\n pm: closed\n}\n");
    EXPECT_EQ(runToEnd(), -1);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.front().messageKey, orlet::OlQID("msg_prog_update"));
    for (const ShownDialog& dialog : shown_) {
        EXPECT_FALSE(dialog.hasMessageText) << "no maintenance text: " << dialog.messageText;
    }
    EXPECT_EQ(platform::updateUrl(), "https://example.com/update");
    EXPECT_EQ(host_.sessionCalls, 0) << "a notice ends the boot before the session";
}

TEST_F(PatchSubFrame, UpdateAddressIsQueuedOnlyWhenHttps)
{
    const std::string longHttps = "https://example.com/" + std::string(300, 'a');
    for (const auto& [address, queued] : {std::pair<std::string, std::string>{"http://example.com/update", ""},
                                          {"file:///etc/passwd", ""},
                                          {"https://example.com/u?a=1", "https://example.com/u?a=1"},
                                          {longHttps, longHttps.substr(0, 255)}}) {
        SCOPED_TRACE(address);
        platform::setUpdateUrl("");
        serve("pt {\n pe: rel\n dl: " + address + "\n}\n");
        EXPECT_EQ(runToEnd(), -1);
        EXPECT_EQ(platform::updateUrl(), queued);
    }
}

TEST_F(PatchSubFrame, MaintenanceNoticeTurnsBytes8And7)
{
    serve("pt {\n pe: rel\n}\ngm {\n pm: closed\x08until\x07noon\n}\n");
    EXPECT_EQ(runToEnd(1), -1);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.front().messageText, "closed\nuntil noon");
    EXPECT_FALSE(shown_.front().backKeyAllowed);
    EXPECT_EQ(platform::updateUrl(), "");
}

TEST_F(PatchSubFrame, HeadlessNoticeEndsMinus1)
{
    host_.headless = true;
    serve("pt {\n pe: rel\n dl: https://example.com/update\n}\n");
    // Nobody answers: without a display nothing is waited for.
    EXPECT_EQ(runToEnd(std::nullopt, 5), -1);

    host_.checkerHost.environment = "pt {\n pe: rel\n}\n";
    host_.purchaseAddress = "127.0.0.1:9";
    host_.checkAnswer = -5;
    shown_.clear();
    EXPECT_EQ(runToEnd(std::nullopt, 5), 2);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.front().errorCode, -5);
}

TEST_F(PatchSubFrame, FailedConnectionCheckShowsRetryThenEndsWith2)
{
    serve("pt {\n pe: rel\n}\n");
    host_.purchaseAddress = "127.0.0.1:9";
    host_.checkAnswer = -12;
    EXPECT_EQ(runToEnd(), 2);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_.front().errorCode, -12);
    EXPECT_EQ(shown_.front().style, 4) << "the retry dialog";
    EXPECT_EQ(host_.inputBlocks, 0);
}

// Patching on and the applied list current: the downloader runs its short
// road and its callback ends the sub-frame; patching off never starts it.
TEST_F(PatchSubFrame, PatchRunEndsWith1)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        host_.patchEnabled = enabled;
        host_.inputBlocks = 0;
        serve(std::string("pt {\n pe: rel\n hs: ") + kEmptyListDigest + "\n}\n");
        EXPECT_EQ(runToEnd(), 1);
        EXPECT_EQ(host_.inputBlocks, enabled ? 1 : 0);
        EXPECT_FALSE(host_.downloader.isRunning());
        EXPECT_FALSE(host_.checker.locked());
    }
}

// Only the run's two ends move the sub-frame on; the other outcomes and the
// text request leave it waiting.
TEST_F(PatchSubFrame, OnlyTheRunsEndMovesOn)
{
    using Code = api::PatchDownloaderCode;
    for (const auto& [code, state] : {std::pair{Code::FILELIST_STARTED, 12},
                                      {Code::PRESENTATION_PREPARED, 12},
                                      {Code::PRESENTATION_CLOSED, 12},
                                      {Code::TEXT_REQUEST, 12},
                                      {Code::PATCH_APPLIED, 18},
                                      {Code::PATCH_NOT_NEEDED, 18}}) {
        // A host of its own: no run of an earlier case is left to start.
        FakeFrameHost host(dir_.file("data"));
        host.checkerHost.offline = false;
        host.checkerHost.environment = std::string("pt {\n pe: rel\n hs: ") + kEmptyListDigest + "\n}\n";
        SubFramePatch frame(&host);
        while (frame.onInitialize() == 0) {
        }
        // Up to the patch run's wait: the downloader is idle until its next update.
        for (int i = 0; i < 5 && frame.patchState() != 12; ++i) {
            frame.onUpdate(0.0f);
        }
        ASSERT_EQ(frame.patchState(), 12);
        frame.onDownloaderCode(code);
        EXPECT_EQ(frame.patchState(), state) << static_cast<int>(code);
        while (frame.onTerminate() == 0) {
        }
    }
}

TEST(PatchSubFrameRoot, OfflineRootRunnerEndsWith1)
{
    test::TempDir dir;
    test::RootFramePtr root = test::makeRootFrame(dir.file("exe"), dir.file("home"));
    root->versionChecker()->createPatchInfo();
    int result = 0;
    // The list digest is computed on the sub-frame's worker meanwhile.
    for (int call = 0; call < 2000 && result == 0; ++call) {
        result = root->runSubFramePatch(0.0);
        std::this_thread::sleep_for(std::chrono::microseconds(result == 0 ? 500 : 0));
    }
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(root->headless_) << "the null host has no display";
    EXPECT_FALSE(root->versionChecker()->isPatchScreen());
    EXPECT_FALSE(DisplayHold::isHeld());
}

} // namespace
} // namespace dravel::fw::frame::patch
