// The downloaded packs: which files of the pack folder are registered, in
// which order, and how the mount thread of the boot replaces an earlier
// mount.
#include "TestRootFrame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../util/pack/PackTestSupport.h"
#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/frame/ScriptedSubFrame.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::frame {
namespace {

constexpr const char* kMountLine = "<FileUtil::addPackFileEntry(";

class PackMount : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame mixes the scramble table that mkpack's packs are read
        // with, once for the whole process (see TableMixedOnce...).
        std::filesystem::create_directories(dir_.file("packs"));
        frame_ = test::makeRootFrame(dir_.file("exe"), dir_.file("home"));
        frame_->packDir_ = dir_.file("packs");
    }
    void TearDown() override
    {
        frame_.reset();
        resetSubFrameScripts();
    }

    // A pack `name` in the pack folder whose one file "root/who.txt" says
    // which pack it is, plus "root/<name>.txt".
    std::string makePack(const std::string& name)
    {
        return test::makePack(dir_, "src/" + name, {{"root/who.txt", name}, {"root/" + name + ".txt", name}},
                              "packs/" + name + ".bin");
    }
    // A file below the data directory as the engine reads it (local files
    // first, then the packs); "<none>" when nothing has it.
    std::string read(const std::string& name) const
    {
        const auto file = util::FileUtil::readFile(frame_->workDir_ + "/" + name, 0);
        return file ? std::string(reinterpret_cast<const char*>(file->data), file->size) : "<none>";
    }
    std::vector<std::string> mountLines(const test::CapturingSink& sink) const
    {
        std::vector<std::string> lines;
        for (const std::string& text : sink.texts()) {
            if (text.find(kMountLine) != std::string::npos) {
                lines.push_back(text);
            }
        }
        return lines;
    }

    test::TempDir dir_;
    test::RootFramePtr frame_;
};

TEST_F(PackMount, OnlyPresentInOrder)
{
    const std::string pack00d = makePack("pack00d");
    const std::string pack = makePack("pack");
    test::ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    test::CapturingSink sink;
    frame_->mountPacks();

    EXPECT_EQ(mountLines(sink), (std::vector<std::string>{kMountLine + pack00d + ")>\n", kMountLine + pack + ")>\n"}));
    EXPECT_EQ(frame_->runtimePacks_, (std::vector<std::string>{pack00d, pack}));
    EXPECT_EQ(read("root/pack00d.txt"), "pack00d");
    EXPECT_EQ(read("root/who.txt"), "pack00d") << "the earlier registration answers first";

    frame_->unmountPacks();
    EXPECT_TRUE(frame_->runtimePacks_.empty());
    EXPECT_EQ(read("root/pack00d.txt"), "<none>");
}

// The tests' pack helper and every root frame share the process's one mix
// of the scramble table: a pack mkpack wrote still reads after all of them
// have asked for it (two mixes would undo each other).
TEST_F(PackMount, TableMixedOnceForThePackHelperAndEveryFrame)
{
    test::ensurePackTableMixed();
    const test::RootFramePtr second = test::makeRootFrame(dir_.file("exe2"), dir_.file("home2"));
    test::ensurePackTableMixed();
    makePack("pack");
    frame_->mountPacks();
    EXPECT_EQ(read("root/who.txt"), "pack");
    frame_->unmountPacks();
}

TEST_F(PackMount, PatchesBeforePacksWholeBeforeOnDemand)
{
    const char* const order[] = {"patch00m", "patch01m", "patch00d", "patch01d",
                                 "pack00m",  "pack01m",  "pack00d",  "pack01d"};
    std::vector<std::string> expected;
    // Written in reverse, so the order cannot come from the folder listing.
    for (auto name = std::rbegin(order); name != std::rend(order); ++name) {
        expected.insert(expected.begin(), makePack(*name));
    }
    // Neither a third number nor another name is looked for.
    makePack("pack02d");
    makePack("patch00x");
    frame_->mountPacks();

    expected.push_back(dir_.file("packs/pack.bin"));
    EXPECT_EQ(frame_->runtimePacks_, expected) << "pack.bin is registered even though it is missing";
    EXPECT_EQ(read("root/who.txt"), "patch00m");
    EXPECT_EQ(read("root/pack01d.txt"), "pack01d");
    EXPECT_EQ(read("root/pack02d.txt"), "<none>");
}

TEST_F(PackMount, TheBootMountsWhatTheDownloadNamedAndRemountsCleanly)
{
    // The OBB step names the data folder's obb folder, not the frame's own.
    frame_->packDir_ = frame_->workDir_;
    std::filesystem::create_directories(frame_->workDir_ + "/obb");
    const std::string packs = StringUtil::normalizePath(frame_->workDir_ + "/obb/");
    const std::string pack00d =
        test::makePack(dir_, "src/pack00d", {{"root/pack00d.txt", "pack00d"}}, "home/data/obb/pack00d.bin");
    const std::vector<std::string> expected{packs + "/pack00d.bin", packs + "/pack.bin"};
    SubFrameScript stays;
    stays.exitCode = 0;
    setSubFrameScript(SubFrameKind::Patch, stays);
    frame_->setSubFrameFactory(SubFrameKind::Patch, [] { return new ScriptedSubFrame(SubFrameKind::Patch); });

    frame_->bootState_ = 3;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (frame_->bootState_ != 6 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(frame_->onUpdate(0.016f), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(frame_->bootState_, 6);
    EXPECT_EQ(frame_->runtimePacks_, expected);
    EXPECT_EQ(read("root/pack00d.txt"), "pack00d");

    // A download run again mounts anew: the first mount's packs go first.
    frame_->mountFinished_ = false;
    frame_->startObbMountThread();
    frame_->joinObbMountThread();
    EXPECT_TRUE(frame_->mountFinished_);
    EXPECT_EQ(frame_->runtimePacks_, expected);
    frame_->unmountPacks();
    EXPECT_EQ(read("root/pack00d.txt"), "<none>") << "no second registration was left behind";
}

} // namespace
} // namespace dravel::fw::frame
