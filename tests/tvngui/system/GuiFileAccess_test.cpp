/*
 * Checks file access through the GuiFileAccess front, both with the built-in access to host files
 * and with an in-memory one installed in its place. Whole-file reads return an object that carries
 * the bytes, their count and a busy mark, while the lower-level tests work on descriptors and
 * report failure as -1. The installed access is shared state, so the test that replaces it does so
 * in a scope of its own.
 */
#include "tvn/gui/GuiFileAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "../GutTestFiles.h"
#include "TempDir.h"

namespace {

using tvn::gui::GuiFileAccess;

TEST(GuiFileAccess, BuiltInReadsHostFiles)
{
    dravel::test::TempDir dir;
    // The explicit count of 8 keeps the zero byte in the middle; without it the string would end
    // after "<X>".
    const std::string path = dir.write("a/layout.gut", std::string("<X>\0</X>", 8));
    EXPECT_TRUE(GuiFileAccess::exists(path.c_str()));
    EXPECT_FALSE(GuiFileAccess::exists(dir.file("a/missing.gut").c_str()));

    const auto file = GuiFileAccess::readWholeFile(path.c_str(), 64);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::string(file->data(), file->size()), std::string("<X>\0</X>", 8));
    // A terminating zero follows the content and is not counted in size().
    EXPECT_EQ(file->data()[file->size()], '\0');
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(file->data()) % 64, 0u);
    // Owned bytes, no busy mark, the count in the low 30 bits.
    EXPECT_EQ(file->sizeWord(), 0x80000000u | 8u);
    file->setBusy(true);
    // Busy adds bit 30, 0x40000000, to the owned bit; the count of 8 stays untouched.
    EXPECT_EQ(file->sizeWord(), 0xC0000000u | 8u);
    file->setBusy(false);
    EXPECT_FALSE(file->isBusy());
    EXPECT_EQ(GuiFileAccess::readWholeFile(dir.file("a/missing.gut").c_str()), nullptr);

    const auto empty = GuiFileAccess::readWholeFile(dir.write("a/empty.gut", "").c_str());
    // An empty file still yields an object with a data pointer, which tells it apart from a
    // missing file, where the result is null.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_NE(empty->data(), nullptr);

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
        // The file is on disk, but the installed access replaces the host files rather than
        // falling back to them.
        EXPECT_FALSE(GuiFileAccess::exists(hostFile.c_str()));
        EXPECT_EQ(files.access.opens, 2);
    }
    // Installing null brings the host files back.
    EXPECT_TRUE(GuiFileAccess::exists(hostFile.c_str()));
}

// The built-in access opens the UTF-8 name as given, with doubled '/' after
// the first byte collapsed; a name longer than 257 bytes is refused, not cut.
TEST(GuiFileAccess, BuiltInOpenReadSeekClose)
{
    dravel::test::TempDir dir;
    tvn::gui::IGuiFileAccess& access = GuiFileAccess::get();
    const std::string root = dir.path().generic_string();
    dir.write("かな/f.bin", "0123456789");

    const std::int32_t fd = access.open((root + "//かな//f.bin").c_str());
    ASSERT_GE(fd, 0);
    char bytes[4] = {};
    // The last argument picks the origin: 0 the start, 1 the current position, 2 the end. With 10
    // bytes, the end is 10, four back is 6, and the read from there returns "6789".
    EXPECT_EQ(access.seek(fd, 0, 2), 10);
    EXPECT_EQ(access.seek(fd, -4, 1), 6);
    EXPECT_EQ(access.read(fd, bytes, sizeof bytes), 4);
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_EQ(access.read(fd, bytes, sizeof bytes), 0);
    EXPECT_EQ(access.seek(fd, 2, 0), 2);
    EXPECT_EQ(access.seek(fd, 0, 3), -1);
    EXPECT_EQ(access.close(fd), 0);
    EXPECT_EQ(access.open(dir.file("かな/none.bin").c_str()), -1);
    EXPECT_EQ(access.open(""), -1);

    // A file whose full name is exactly 257 bytes opens; one byte more does
    // not, although that file exists too.
    std::string folder = root;
    // Builds the length from nested folders so that the last name stays short: with a folder of
    // 200 bytes, the slash and 56 letters make 257.
    while (folder.size() < 200) {
        folder += "/d";
    }
    std::filesystem::create_directories(folder);
    const std::string exact = folder + "/" + std::string(257 - folder.size() - 1, 'n');
    const std::string longer = exact + "x";
    dir.write(exact.substr(root.size() + 1), "a");
    dir.write(longer.substr(root.size() + 1), "b");
    ASSERT_EQ(exact.size(), 257u);
    const std::int32_t exactFd = access.open(exact.c_str());
    EXPECT_GE(exactFd, 0);
    access.close(exactFd);
    EXPECT_EQ(access.open(longer.c_str()), -1);
}

TEST(GuiFileAccess, BuiltInPathsAreLexical)
{
    tvn::gui::IGuiFileAccess& access = GuiFileAccess::get();
    const std::string cwd = std::filesystem::current_path().generic_string();
    char full[512];
    // Joined with the working folder without looking at the disk.
    EXPECT_EQ(std::string(access.getFullPath(full, "no/such/../file.gut", sizeof full)), cwd + "/no/file.gut");
    EXPECT_STREQ(access.getFullPath(full, "/x//y/./z", sizeof full), "/x/y/z");

    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\b\\c.gut", "a/b/c.gut"},
        {"a//b///c", "a/b/c"},
        {"//host//share", "//host/share"},
        {"///x", "//x"},
        {"\\\\x\\y", "//x/y"},
        {"", ""},
        {"/", "/"},
    };
    // The text is rewritten in place and may get shorter, so the comparison goes through c_str(),
    // which stops at the new terminator, and not through the string's old size. A leading pair of
    // slashes survives, so "///x" becomes "//x", while later runs shrink to one.
    for (const auto& c : cases) {
        std::string text = c.in;
        access.normalizePath(text.data());
        EXPECT_STREQ(text.c_str(), c.out) << c.in;
    }
}

} // namespace
