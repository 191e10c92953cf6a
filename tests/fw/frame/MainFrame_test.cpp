/*
 * Checks what constructing the root frame leaves behind: its folders, build environment, version
 * text and window size, and also its window title and the answers it gives the server client. Most
 * tests first write the marker and version files into a temporary executable folder, because the
 * frame reads them while it is being constructed. They then compare its fields directly, without
 * running start-up. Where a log line matters, the sink has to exist before the frame does. Two
 * tests need no frame and check the platform and graphics-memory mappings alone.
 */
#include "TestRootFrame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/frame/BuildMarker.h"
#include "dravel/fw/frame/BuildMarkerConstants.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"
#include "dravel/fw/util/LocalisedTexts.h"

namespace dravel {
namespace {

using fw::frame::MainFrameLocal;

// An executable folder with a marker, dep.dat and ver.dat, and a separate
// data folder (as in install mode).
class MainFrameConstruction : public ::testing::Test {
protected:
    // Computes the digest for the first known project with this marker and stores it as inf.dat.
    // The frame gets its environment back from that digest, so "dev" here becomes serverenv_
    // "dev".
    void writeMarker(std::string_view marker)
    {
        const auto digest = fw::frame::computeBuildMarker(fw::frame::BuildMarkerConstants::kProjects.front(), marker);
        // The digest is raw bytes and may contain zeros, so its size is passed rather than found
        // from a terminator.
        dir_.write("exe/inf.dat", std::string(reinterpret_cast<const char*>(digest.data()), digest.size()));
    }
    // Writes all three files before it makes the frame, since later changes to them would come too
    // late for the constructor.
    test::RootFramePtr make(std::string_view marker, std::string_view verDat)
    {
        writeMarker(marker);
        // The application version is read once per process; every test gives the same.
        dir_.write("exe/dep.dat", "1.0.0");
        dir_.write("exe/ver.dat", verDat);
        // The data folder is passed with a trailing slash, and the tests expect "home/data"
        // without a doubled one.
        return test::makeRootFrame(dir_.file("exe"), dir_.file("home") + "/");
    }

    test::TempDir dir_;
};

// The boot files are looked for beside the executable, while the work and patch folders lie below
// the data folder. patchDir_ ends with a slash and patchRootDir_ does not, which matters to code
// that appends names to them.
TEST_F(MainFrameConstruction, PathsFollowTheExecutableAndDataDirectories)
{
    test::CapturingSink sink;
    const auto frame = make("dev", "r42");
    const std::string exe = dir_.file("exe");
    const std::string work = dir_.file("home") + "/data";
    EXPECT_EQ(frame->bootDatDir_, exe);
    EXPECT_EQ(frame->bootDatFile_, exe + "/boot.dat");
    EXPECT_EQ(frame->sbootDatFile_, exe + "/dravelboot.dat");
    EXPECT_EQ(frame->workDir_, work);
    EXPECT_EQ(frame->patchDir_, work + "/.patch/");
    EXPECT_EQ(frame->patchRootDir_, work + "/tolvan/patch/root");
    EXPECT_EQ(fw::util::EnginePaths::dataPath(), work);
    EXPECT_TRUE(sink.contains("<dravel::fw::util::addFileUtilPackSharedPath('" + work + "')>"));
    EXPECT_EQ(frame->platform_, "win");
    EXPECT_EQ(frame->patchPlatform_, "win");
}

// The frame is made and dropped in one statement. The data path is process-wide, so it must be
// empty afterwards rather than name a folder that is gone.
TEST_F(MainFrameConstruction, TheHostsEndClearsTheDataPath)
{
    make("dev", "r42").reset();
    EXPECT_FALSE(fw::util::EnginePaths::dataPath().has_value());
}

// A development text starts with the environment and ends with ver.dat in brackets; a release text
// leaves out both. An empty ver.dat still leaves the brackets, with two spaces between them. The
// marker "relsteam" gives the environment "rel" with the steam flag set.
TEST_F(MainFrameConstruction, BuildEnvironmentAndVersionText)
{
    struct Case {
        const char* marker;
        const char* verDat;
        const char* environment;
        bool release;
        bool steam;
        const char* versionText;
    };
    const Case cases[] = {
        {"dev", "r42", "dev", false, false, "dev Ver 1.0.0 ( r42 )"},
        {"stg", "", "stg", false, false, "stg Ver 1.0.0 (  )"},
        {"rel", "r42", "rel", true, false, "Ver 1.0.0"},
        {"relsteam", "r42", "rel", true, true, "Ver 1.0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        const auto frame = make(c.marker, c.verDat);
        EXPECT_EQ(frame->serverenv_, c.environment);
        EXPECT_EQ(frame->projectname_, fw::frame::BuildMarkerConstants::kProjects.front());
        EXPECT_EQ(frame->isRelease_, c.release);
        EXPECT_EQ(frame->steamBuild_, c.steam);
        EXPECT_STREQ(frame->versionText(), c.versionText);
    }
}

TEST_F(MainFrameConstruction, VersionTextNamesADifferentEffectiveEnvironment)
{
    // "qa" is served by the development servers under the name "devqa".
    auto frame = make("qa", "r7\0ignored");
    // The effective name is added in square brackets because it differs from the environment: "qa"
    // becomes "qa[devqa]".
    frame->buildVersionText();
    EXPECT_STREQ(frame->versionText(), "qa[devqa] Ver 1.0.0 ( r7 )");

    frame->serverenv_ = "rel";
    frame->serverenvex_ = "stg";
    // The flag has to be brought up to date before the text is built, as the text takes its
    // release form from it. In that form the effective environment comes last: "Ver 1.0.0 [stg]".
    frame->updateReleaseFlag();
    frame->buildVersionText();
    EXPECT_STREQ(frame->versionText(), "Ver 1.0.0 [stg]");

    // An empty effective environment means there is nothing to name, so the square brackets
    // disappear.
    frame->serverenvex_.clear();
    frame->buildVersionText();
    EXPECT_STREQ(frame->versionText(), "Ver 1.0.0");
}

TEST_F(MainFrameConstruction, VerDatIsReadUpToItsFirstZeroByte)
{
    // The length 7 is given explicitly so that the zero byte and "tail" really reach the file;
    // without it the string would end after "r9".
    const auto frame = make("dev", std::string("r9\0tail", 7));
    EXPECT_EQ(frame->appVersionText_, "r9");
}

// Here inf.dat is not written. The failed check is logged but does not stop construction: the
// environment stays empty, the build does not count as a release, and the work folder is still
// set.
TEST_F(MainFrameConstruction, WithoutAMarkerTheFrameIsStillMade)
{
    test::CapturingSink sink;
    dir_.write("exe/dep.dat", "1.0.0");
    const auto frame = test::makeRootFrame(dir_.file("exe"), dir_.file("home") + "/");
    EXPECT_TRUE(sink.contains("fb != nullptr <dravel assertion failed>"));
    EXPECT_EQ(frame->serverenv_, "");
    EXPECT_FALSE(frame->isRelease_);
    EXPECT_EQ(frame->workDir_, dir_.file("home") + "/data");
}

TEST_F(MainFrameConstruction, TheWindowCallbackRunsLastAndGivesTheScreenSize)
{
    writeMarker("dev");
    // A host that looks at what the frame has done when it asks for the window.
    struct WindowHost final : fw::platform::Host {
        explicit WindowHost(fw::platform::HostEnvironment environment) : environment_(std::move(environment)) {}
        const fw::platform::HostEnvironment& environment() const override { return environment_; }
        int openWindow(int& width, int& height) override
        {
            // Runs inside the frame's constructor, so the sink holds only what was logged up to
            // this moment. Finding the shared-path line proves that the paths were set up before
            // the window was asked for.
            sawPaths = sink.contains("<dravel::fw::util::addFileUtilPackSharedPath(");
            width = 640;
            height = 360;
            return 0;
        }
        void setTitle(std::string_view) override {}
        void setCursorVisible(bool) override {}
        bool setCursorShape(fw::platform::CursorShape) override { return true; }
        // Reports zero, so the 640 by 360 found in the frame can only have come from openWindow.
        void framebufferSize(int& width, int& height) const override { width = height = 0; }
        void setSwapInterval(int) override {}
        bool followsRealTime() const override { return true; }
        void requestClose() override {}
        fw::input::WindowEvents& windowEvents() override { return events_; }
        fw::platform::HostEnvironment environment_;
        fw::input::WindowEvents events_;
        // A member of the host, so it is already capturing when the frame's construction begins.
        test::CapturingSink sink;
        bool sawPaths = false;
    };
    // Declared before the frame, which is given a reference to it, and therefore destroyed after
    // it.
    WindowHost host({dir_.file("exe"), dir_.file("home") + "/", false});
    const MainFrameLocal frame(host);
    EXPECT_TRUE(host.sawPaths);
    EXPECT_EQ(frame.screenWidth_, 640);
    EXPECT_EQ(frame.screenHeight_, 360);
}

// Names are matched whole and with their case, so "winx" and "Win" are unknown. Several known
// platforms share the "win" patches, while "air" and "ubuntu" have their own.
TEST(MainFramePlatform, PatchPlatformMapping)
{
    const std::pair<const char*, const char*> cases[] = {
        {"win", "win"},       {"ios", "win"}, {"android", "win"},  {"osx", "win"},  {"air", "air"},
        {"ubuntu", "ubuntu"}, {"nx", "win"},  {"winx", "unknown"}, {"", "unknown"}, {"Win", "unknown"},
    };
    for (const auto& [platform, mapped] : cases) {
        EXPECT_EQ(fw::frame::mapPatchPlatform(platform), mapped) << platform;
    }
}

// The limits are inclusive: from 2048 MB the level is 0, from 768 MB it is 1, and below that 2. A
// text without a number counts as the least memory.
TEST(MainFramePlatform, MemoryLevelFromGraphicsMemory)
{
    const std::pair<const char*, int> cases[] = {
        {"8192MB", 0}, {"2048MB", 0}, {"2047MB", 1}, {"768MB", 1}, {"767MB", 2}, {"64MB", 2}, {"", 2},
    };
    for (const auto& [text, level] : cases) {
        EXPECT_EQ(fw::frame::memoryLevelFromText(text), level) << text;
    }
}

TEST_F(MainFrameConstruction, WindowTitleIsTheLocalisedNameAndTheVersion)
{
    // The entry under -1 serves language 0, which has no text of its own, while language 1 uses
    // its own entry. For 12 and -1 no name is found, and the title is the version text alone, with
    // no leading space.
    fw::util::LocalisedTexts::set("appdispname", -1, "Mirel");
    fw::util::LocalisedTexts::set("appdispname", 1, "Mirel (us)");
    const auto frame = make("dev", "r42");
    // The shown language is process-wide, so it is kept here and put back at the end for the tests
    // that follow.
    const std::int32_t before = fw::getLanguage();
    struct Case {
        int language;
        const char* title;
    };
    for (const Case& c : {Case{0, "Mirel dev Ver 1.0.0 ( r42 )"}, Case{1, "Mirel (us) dev Ver 1.0.0 ( r42 )"},
                          Case{12, "dev Ver 1.0.0 ( r42 )"}, Case{-1, "dev Ver 1.0.0 ( r42 )"}}) {
        fw::setLanguage(c.language);
        EXPECT_EQ(frame->windowTitle(), c.title) << c.language;
    }
    fw::setLanguage(before);
}

// The server client reaches the application through this face, and each call is checked against
// the frame's own state. The patch folder, for example, is the work folder followed by "/pw_", the
// environment "dev" and a slash.
TEST_F(MainFrameConstruction, ServerClientFaceAnswersFromTheFrame)
{
    const auto frame = make("dev", "r42");
    auto& face = frame->serverClient().face();
    EXPECT_TRUE(face.isOfflineApplication());
    char buffer[64];
    face.getPatchWorkDirectory(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), frame->workDir_ + "/pw_dev/");
    // An overlay locks the frame's own input count.
    face.onOverlayShown(true);
    // The lock is a count, so each overlay shown must be matched by one hidden before it returns
    // to 0.
    EXPECT_EQ(frame->inputLockCount_, 1);
    face.onOverlayShown(false);
    EXPECT_EQ(frame->inputLockCount_, 0);
    face.setAnalyticsContentId("content-7");
    // The id goes through the face to the frame's ad manager unchanged.
    EXPECT_EQ(frame->adManager_->contentId(), "content-7");
}

} // namespace
} // namespace dravel
