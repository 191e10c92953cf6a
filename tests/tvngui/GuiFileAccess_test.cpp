#include "tvn/gui/GuiFileAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GutTestFiles.h"
#include "TempDir.h"

namespace {

using tvn::gui::GuiFileAccess;

TEST(GuiFileAccess, BuiltInReadsHostFiles)
{
    dravel::test::TempDir dir;
    const std::string path = dir.write("a/layout.gut", std::string("<X>\0</X>", 8));
    EXPECT_TRUE(GuiFileAccess::exists(path.c_str()));
    EXPECT_FALSE(GuiFileAccess::exists(dir.file("a/missing.gut").c_str()));

    std::vector<char> bytes{'x'};
    ASSERT_TRUE(GuiFileAccess::readWholeFile(path.c_str(), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("<X>\0</X>", 8));
    EXPECT_FALSE(GuiFileAccess::readWholeFile(dir.file("a/missing.gut").c_str(), bytes));
    EXPECT_TRUE(bytes.empty());

    char text[] = "a\\b\\c.gut";
    GuiFileAccess::normalizePath(text);
    EXPECT_STREQ(text, "a/b/c.gut");
}

TEST(GuiFileAccess, InstalledAccessIsUsedUntilReset)
{
    dravel::test::TempDir dir;
    const std::string hostFile = dir.write("h.gut", "host");
    {
        dravel::test::ScopedMemoryFiles files;
        files.access.files["m.gut"] = "memory";
        std::vector<char> bytes;
        ASSERT_TRUE(GuiFileAccess::readWholeFile("m.gut", bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "memory");
        EXPECT_FALSE(GuiFileAccess::exists(hostFile.c_str()));
        EXPECT_EQ(files.access.opens, 2);
    }
    // Installing null brings the host files back.
    EXPECT_TRUE(GuiFileAccess::exists(hostFile.c_str()));
}

} // namespace
