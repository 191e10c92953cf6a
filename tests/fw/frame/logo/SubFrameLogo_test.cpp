// The logo sub-frame over a host of the test's own: its start-up steps, the
// movie it chooses, its update road and the skip rules of its input hooks.
#include "fw/frame/logo/SubFrameLogo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/online/OnlineServices.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "fw/frame/logo/BootLogo.h"
#include "fw/frame/logo/LogoHost.h"

namespace dravel::fw::frame::logo {
namespace {

class FakeLogoHost final : public LogoHost {
public:
    BootLogo& bootLogo() override { return logo; }
    BootLogoSource bootLogoSource() const override { return {dataDir, release, "jp"}; }
    void printPlatformInfo() override { calls.push_back("platform"); }
    void setupPatchInfo() override { calls.push_back("patch"); }
    void applyWindowTitle() override { calls.push_back("title"); }
    bool isRelease() const override { return release; }
    std::string dataDirectory() const override { return dataDir; }
    std::string userDataDirectory() override { return dataDir; }
    bool saveStorageReliable() const override { return false; }
    std::int32_t loadSystemFlags() override { return flagsLoaded ? 1 : 0; }
    online::AdManager* adManager() override { return &ads; }
    void playLogoMovie(std::string_view name, tvn::movie::IMovieClipListener*) override
    {
        played = std::string(name);
        playing = true;
    }
    bool isMovieOpened() const override { return opened; }
    bool isMovieShowing() const override { return showing; }
    void stopMovie() override
    {
        stopped = true;
        playing = false;
    }
    bool isMoviePlaying() const override { return playing; }
    bool isHeadless() const override { return false; }
    void createKuvManager() override { calls.push_back("kuv"); }

    BootLogo logo;
    online::AdManager ads;
    std::string dataDir;
    bool release = false;
    bool flagsLoaded = true;
    bool opened = false;
    bool showing = false;
    bool playing = false;
    bool stopped = false;
    std::string played;
    std::vector<std::string> calls;
};

// Steps the boot logo until its load has ended (a dev load reads nothing).
void finishLoad(BootLogo& logo)
{
    for (int i = 0; i < 2000 && !logo.isReady(); ++i) {
        logo.endFrameStep(1280, 720);
        if (!logo.isReady()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(logo.isReady());
}

TEST(LogoFrame, InitializeChoosesMovieAndAnalyticsByEnvironment)
{
    struct Case {
        bool release;
        const char* file; // written under the data folder, or null
        const char* movie;
        bool testMode;
    };
    for (const Case& c :
         {Case{false, "root/logomv_h.bin", "", true}, Case{true, "root/logomv_h.bin", "root/logomv_h.bin", false},
          Case{true, "root/logomv_h.ogv", "root/logomv_h.ogv", false}, Case{true, nullptr, "", false}}) {
        test::TempDir dir;
        if (c.file != nullptr) {
            dir.write(c.file, "movie");
        }
        FakeLogoHost host;
        host.dataDir = dir.path().string();
        host.release = c.release;
        test::CapturingSink log;
        SubFrameLogo logo(&host);
        ASSERT_EQ(logo.onInitialize(), 1);
        EXPECT_EQ(logo.movie(), c.movie) << c.release << " " << (c.file ? c.file : "none");
        EXPECT_EQ(host.calls, (std::vector<std::string>{"kuv", "platform", "patch", "title"}));
        EXPECT_TRUE(host.logo.isLoadRequested());
        EXPECT_TRUE(host.ads.isInitialized());
        EXPECT_EQ(host.ads.isTestMode(), c.testMode);
        EXPECT_TRUE(log.contains(c.testMode ? "AdManager init 1" : "AdManager init 0"));

        // Analytics are set up once per run.
        log.clear();
        SubFrameLogo again(&host);
        again.onInitialize();
        EXPECT_FALSE(log.contains("AdManager init"));
        finishLoad(host.logo);
    }
}

TEST(LogoFrame, SkipOnlyOnceMovieShows)
{
    test::TempDir dir;
    dir.write("root/logomv_h.ogv", "movie");
    FakeLogoHost host;
    host.dataDir = dir.path().string();
    host.release = true;
    host.flagsLoaded = false;
    SubFrameLogo logo(&host);

    bool handled = true;
    logo.onKeyDown(65, 0, handled);
    EXPECT_FALSE(handled) << "before its start the logo takes no input";
    ASSERT_EQ(logo.onInitialize(), 1);

    // The save database is set up in the user data directory first.
    db::Database::destroy();
    db::Database* database = db::Database::create();
    for (int i = 0; i < 5000 && logo.step() < 2; ++i) {
        EXPECT_EQ(logo.onUpdate(0.016f), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(database->getContainerPath().empty());
    logo.onUpdate(0.016f);
    EXPECT_EQ(logo.step(), 2) << "waits for the system flags";
    host.flagsLoaded = true;
    EXPECT_EQ(logo.onUpdate(0.016f), 0);
    EXPECT_EQ(host.played, "root/logomv_h.ogv") << "played in the call that found the flags read";
    EXPECT_EQ(logo.step(), 4) << "waits for the movie to open";
    logo.onUpdate(0.016f);
    EXPECT_EQ(logo.step(), 4);
    host.opened = true;
    logo.onUpdate(0.016f);

    handled = true;
    logo.onKeyDown(65, 0, handled);
    EXPECT_FALSE(handled) << "not shown yet: not handled";
    logo.onMoviePicture(0, nullptr, 2, 2);
    logo.onUpdate(0.016f);
    EXPECT_EQ(host.logo.coverDirection(), 0) << "one picture does not switch the cover on";
    logo.onMoviePicture(0, nullptr, 2, 2);
    logo.onUpdate(0.016f);
    EXPECT_EQ(host.logo.coverDirection(), 1) << "after the second picture the cover is fully on";
    EXPECT_FALSE(host.stopped) << "the early key was not kept";

    host.showing = true;
    logo.onUpdate(0.016f);
    EXPECT_TRUE(logo.acceptsSkip());
    handled = false;
    logo.onKeyDown(0, 0, handled);
    EXPECT_FALSE(handled) << "key 0 is no input";
    logo.onPadTrigger(0x20, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(logo.onUpdate(0.016f), 0);
    EXPECT_TRUE(host.stopped);
    // The movie's end goes on to the wait for the boot logo's pictures in
    // the same call.
    EXPECT_EQ(logo.step(), 7) << "waits for the boot logo's pictures";
    finishLoad(host.logo);
    EXPECT_EQ(logo.onUpdate(0.016f), 1);
    EXPECT_EQ(logo.step(), 0);
    for (int i = 0; i < 5000 && database->terminate() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    db::Database::destroy();
}

TEST(LogoFrame, EmptyInputLeavesHandledAlone)
{
    FakeLogoHost host;
    SubFrameLogo logo(&host);
    logo.onInitialize();
    bool handled = true;
    logo.onTouchBegin(nullptr, nullptr, 0, handled);
    logo.onKeyDown(0, 0, handled);
    logo.onPadTrigger(0, handled);
    EXPECT_TRUE(handled);
    logo.onTouchBegin(nullptr, nullptr, 1, handled);
    EXPECT_FALSE(handled) << "no movie shows: not handled";
    finishLoad(host.logo);
}

TEST(LogoFrame, TerminateBarsFadesUntilTheMountWaitEnds)
{
    const bool made = vfx::VfxManager::getInstance() == nullptr;
    vfx::VfxManager& effects = made ? vfx::VfxManager::createInstance() : *vfx::VfxManager::getInstance();
    const bool before = effects.fadeInEnabled();
    effects.setFadeInEnabled(true);
    FakeLogoHost host;
    SubFrameLogo logo(&host);
    EXPECT_EQ(logo.onTerminate(), 1);
    EXPECT_FALSE(effects.fadeInEnabled());
    effects.setFadeInEnabled(before);
    if (made) {
        vfx::VfxManager::releaseInstance();
    }
}

} // namespace
} // namespace dravel::fw::frame::logo
