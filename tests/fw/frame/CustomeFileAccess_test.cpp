// The GUI's file access over the engine file API, used through the
// interface the GUI framework holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string>

#include "TempDir.h"
#include "fw/frame/CustomeFileAccess.h"
#include "dravel/fw/util/FileUtil.h"

namespace dravel::fw::frame {
namespace {

namespace FileUtil = util::FileUtil;

TEST(CustomeFileAccess, ReadsAndSeeksReadOnly)
{
    // The text written here is 14 bytes long, which the offsets below rely on.
    test::TempDir dir;
    const std::string path = dir.write("layout/menu.xml", "<menu id='1'/>");
    std::unique_ptr<tvn::gui::IGuiFileAccess> access = std::make_unique<CustomeFileAccess>();

    const std::int32_t fd = access->open(path.c_str());
    ASSERT_GE(fd, 0);
    // Whence 2 seeks from the end, so the result is the file's size. The seek to 6 then leaves 8
    // bytes to read.
    EXPECT_EQ(access->seek(fd, 0, 2), 14);
    EXPECT_EQ(access->seek(fd, 6, 0), 6);
    std::array<char, 16> buffer{};
    // Asking for 16 bytes with 8 left gives a short read, not an error.
    EXPECT_EQ(access->read(fd, buffer.data(), buffer.size()), 8);
    EXPECT_EQ(std::string(buffer.data(), 8), "id='1'/>");
    EXPECT_LT(FileUtil::write(fd, "x", 1), 0) << "the GUI's opens must be read-only";
    EXPECT_EQ(access->close(fd), 0);
    EXPECT_LT(access->read(fd, buffer.data(), buffer.size()), 0) << "closed descriptor still reads";

    EXPECT_LT(access->open(dir.file("missing.xml").c_str()), 0);
}

TEST(CustomeFileAccess, CloseAlwaysReportsZero)
{
    CustomeFileAccess access;
    // Neither value was returned by an open here, yet close reports 0 for both.
    EXPECT_EQ(access.close(FileUtil::kDescriptorBit | 63), 0);
    EXPECT_EQ(access.close(-1), 0);
}

TEST(CustomeFileAccess, PathOperations)
{
    CustomeFileAccess access;
    std::array<char, 512> cwd{};
    ASSERT_NE(::getcwd(cwd.data(), cwd.size()), nullptr);

    std::array<char, 512> full{};
    // The relative path is joined to the working directory, its backslash becomes a slash, and the
    // caller's own buffer is returned.
    EXPECT_EQ(access.getFullPath(full.data(), "gui\\font.cfg", full.size()), full.data());
    EXPECT_EQ(std::string(full.data()), std::string(cwd.data()) + "/gui/font.cfg");

    // A writable array is needed because the path is rewritten in place. Runs of either separator
    // shrink to one slash.
    char path[] = "gui\\\\layers//menu\\top.xml";
    access.normalizePath(path);
    EXPECT_STREQ(path, "gui/layers/menu/top.xml");
}

} // namespace
} // namespace dravel::fw::frame
