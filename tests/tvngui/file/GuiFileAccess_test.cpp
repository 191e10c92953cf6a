#include "../../../tvngui/src/file/GuiFileAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "TempDir.h"
#include "orlet/OlMemory.h"
#include "../../../tvngui/src/file/GuiFileFunctions.h"

namespace gui_file_access_test {

using tvn::gui::GuiFileAccess;

// A file that says it holds ten bytes and then delivers what `reads` gives:
// a count of bytes (taken from "0123456789"), 0 for the end, or a failure.
class ScriptedReadAccess final : public tvn::gui::IGuiFileAccess {
public:
    explicit ScriptedReadAccess(std::vector<std::int32_t> reads) : reads_(std::move(reads)) {}

    std::int32_t open(const char*) override { return 3; }
    std::int32_t read(std::int32_t, void* buffer, std::size_t size) override
    {
        if (next_ == reads_.size()) {
            ADD_FAILURE() << "read again after the file ended";
            return -1;
        }
        const std::int32_t got = reads_[next_++];
        if (got > 0) {
            std::memcpy(buffer, &kBytes[position_], std::min<std::size_t>(got, size));
            position_ += static_cast<std::size_t>(got);
        }
        return got;
    }
    std::int64_t seek(std::int32_t, std::int64_t, int origin) override { return origin == 2 ? 10 : 0; }
    int close(std::int32_t) override
    {
        ++closes;
        return 0;
    }
    char* getFullPath(char* buffer, const char*, std::size_t) override { return buffer; }
    void normalizePath(char*) override {}

    int closes = 0;

private:
    static constexpr char kBytes[] = "0123456789";
    std::vector<std::int32_t> reads_;
    std::size_t next_ = 0;
    std::size_t position_ = 0;
};

TEST(GuiFileAccess, BuiltInReadsHostFiles)
{
    dravel::test::TempDir dir;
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
    EXPECT_EQ(file->sizeWord(), 0xC0000000u | 8u);
    file->setBusy(false);
    EXPECT_FALSE(file->isBusy());
    EXPECT_EQ(GuiFileAccess::readWholeFile(dir.file("a/missing.gut").c_str()), nullptr);

    const auto empty = GuiFileAccess::readWholeFile(dir.write("a/empty.gut", "").c_str());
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
    EXPECT_EQ(access.seek(fd, 0, 2), 10);
    EXPECT_EQ(access.seek(fd, -4, 1), 6);
    EXPECT_EQ(access.read(fd, bytes, sizeof bytes), 4);
    EXPECT_EQ(std::string(bytes, 4), "6789");
    EXPECT_EQ(access.read(fd, bytes, sizeof bytes), 0);
    EXPECT_EQ(access.seek(fd, 2, 0), 2);
    EXPECT_EQ(access.seek(fd, 0, 3), -1);
    EXPECT_EQ(access.close(fd), 0);
    EXPECT_EQ(access.open(dir.file("かな/none.bin").c_str()), -1);
    // Either separator, doubled or not, names the same file.
    for (const std::string& name : {root + "\\かな\\f.bin", root + "//かな\\\\f.bin", root + "/かな//\\f.bin"}) {
        const std::int32_t same = access.open(name.c_str());
        EXPECT_GE(same, 0) << name;
        EXPECT_EQ(access.seek(same, 0, 2), 10) << name;
        access.close(same);
    }
    EXPECT_EQ(access.open(""), -1);

    // A file whose full name is exactly 257 bytes opens; one byte more does
    // not, although that file exists too.
    std::string folder = root;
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
    for (const auto& c : cases) {
        std::string text = c.in;
        access.normalizePath(text.data());
        EXPECT_STREQ(text.c_str(), c.out) << c.in;
    }
}

} // namespace gui_file_access_test

namespace gui_file_access_test {

// A whole-file read ends when the file has given the size it reported. A
// read that fails, or ends early because the file shrank while open, fails
// the read instead of waiting for bytes that never come: null, the
// descriptor closed and nothing left allocated. Opening a stream reads the
// same way.
TEST(GuiFileAccess, ReadEndingEarlyFails)
{
    const struct {
        std::vector<std::int32_t> reads;
        bool whole;
    } cases[] = {
        {{10}, true}, {{4, 6}, true}, {{4, 0}, false}, {{4, -1}, false}, {{-1}, false}, {{0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first read " << c.reads.front() << " of " << c.reads.size());
        const std::uint32_t blocksBefore = orlet::OlMemoryProvider::getBlockCount();
        {
            ScriptedReadAccess access(c.reads);
            GuiFileAccess::install(&access);
            const auto file = GuiFileAccess::readWholeFile("f.bin", 32);
            GuiFileAccess::install(nullptr);
            EXPECT_EQ(access.closes, 1);
            ASSERT_EQ(file != nullptr, c.whole);
            if (file != nullptr) {
                EXPECT_EQ(std::string(file->data(), file->size()), "0123456789");
                EXPECT_EQ(file->sizeWord(), 0x80000000u | 10u) << "owned, no longer busy";
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(file->data()) % 32, 0u);
            }
        }
        EXPECT_EQ(orlet::OlMemoryProvider::getBlockCount(), blocksBefore);

        ScriptedReadAccess streamAccess(c.reads);
        GuiFileAccess::install(&streamAccess);
        tvn::gui::GuiFile* stream = tvn::gui::gui_fopen("f.bin", "rb");
        GuiFileAccess::install(nullptr);
        EXPECT_EQ(stream != nullptr, c.whole);
        tvn::gui::gui_fclose(stream);
    }
}

} // namespace gui_file_access_test
