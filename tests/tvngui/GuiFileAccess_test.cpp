/*
 * Checks reading through GuiFileAccess twice over: against real files in a temporary directory,
 * and against an in-memory access put in their place. The installed access is shared state behind
 * static functions, so the second test confines it to an inner block and then checks that host
 * files are found again.
 */
#include "tvn/gui/GuiFileAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GutTestFiles.h"
#include "TempDir.h"

namespace {

using tvn::gui::GuiFileAccess;

TEST(GuiFileAccess, BuiltInReadsHostFiles)
{
    dravel::test::TempDir dir;
    // The length is passed because the text has a NUL inside; without it the string would end
    // after <X>.
    const std::string path = dir.write("a/layout.gut", std::string("<X>\0</X>", 8));
    EXPECT_TRUE(GuiFileAccess::exists(path.c_str()));
    EXPECT_FALSE(GuiFileAccess::exists(dir.file("a/missing.gut").c_str()));

    const auto file = GuiFileAccess::readWholeFile(path.c_str(), 64);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::string(file->data(), file->size()), std::string("<X>\0</X>", 8));
    EXPECT_EQ(file->data()[file->size()], '\0');
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(file->data()) % 64, 0u);
    // Owned bytes, no busy mark, the count in the low 30 bits.
    EXPECT_EQ(file->sizeWord(), 0x80000000u | 8u);
    file->setBusy(true);
    // Busy is bit 30, between the owned mark in bit 31 and the size.
    EXPECT_EQ(file->sizeWord(), 0xC0000000u | 8u);
    file->setBusy(false);
    EXPECT_FALSE(file->isBusy());
    EXPECT_EQ(GuiFileAccess::readWholeFile(dir.file("a/missing.gut").c_str()), nullptr);

    const auto empty = GuiFileAccess::readWholeFile(dir.write("a/empty.gut", "").c_str());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_NE(empty->data(), nullptr);

    // An array and not a pointer to a literal, since the path is rewritten in place.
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
        const auto file = GuiFileAccess::readWholeFile("m.gut");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::string(file->data(), file->size()), "memory");
        EXPECT_FALSE(GuiFileAccess::exists(hostFile.c_str()));
        // A failed open counts too, so the read and the exists check come to 2.
        EXPECT_EQ(files.access.opens, 2);
    }
    // Installing null brings the host files back.
    EXPECT_TRUE(GuiFileAccess::exists(hostFile.c_str()));
}

} // namespace
