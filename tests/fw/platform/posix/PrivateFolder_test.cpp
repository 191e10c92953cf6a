// A private folder: used only when it is a real directory of this user (and,
// beside others' names, closed to them), files replaced whole through
// '.'-names, links never followed, reads capped.
#include "dravel/fw/platform/PrivateFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "dravel/fw/util/ErrorCode.h"

namespace {

namespace PrivateFolder = dravel::fw::platform::PrivateFolder;
namespace ErrorCode = dravel::fw::util::ErrorCode;
using PrivateFolder::Parent;

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Holds the path of a private folder inside a temporary directory. Nothing here creates the
// folder, so the first successful write has to. dir_ must stay declared before folder_, which is
// initialized from it.
class PrivateFolderTest : public ::testing::Test {
protected:
    std::int32_t write(Parent parent, const std::string& name, const std::string& text)
    {
        return PrivateFolder::writeFile(folder_, parent, name, text.data(), text.size());
    }

    dravel::test::TempDir dir_;
    const std::string folder_ = dir_.file("private");
};

TEST_F(PrivateFolderTest, FolderIsUsedOnlyWhenItIsOurOwn)
{
    const std::string elsewhere = dir_.file("elsewhere");
    std::filesystem::create_directories(elsewhere);
    // Each prepare puts something at the folder's path and returns whether it could; the two flags
    // say whether the folder may then be used under a private and under a shared parent. Mode 0755
    // is the case where they differ: it is accepted only below a private parent.
    const struct {
        const char* name;
        std::function<bool()> prepare;
        bool privateParentUses;
        bool sharedParentUses;
    } cases[] = {
        {"missing, made 0700", [] { return true; }, true, true},
        {"a link to another folder", [&] { return ::symlink(elsewhere.c_str(), folder_.c_str()) == 0; }, false, false},
        {"a file", [&] { return !dir_.write("private", "x").empty(); }, false, false},
        {"open to others", [&] { return ::mkdir(folder_.c_str(), 0700) == 0 && ::chmod(folder_.c_str(), 0755) == 0; },
         true, false},
        {"someone else's",
         [&] { return ::mkdir(folder_.c_str(), 0700) == 0 && ::chown(folder_.c_str(), 65534, 65534) == 0; }, false,
         false},
    };
    for (const auto& c : cases) {
        for (const Parent parent : {Parent::kPrivate, Parent::kShared}) {
            SCOPED_TRACE(std::string(c.name) + (parent == Parent::kShared ? " (shared parent)" : ""));
            // Each case runs once per parent, so the path is cleared first. For the link case this
            // removes the link itself, not the folder it points at.
            std::filesystem::remove_all(folder_);
            if (!c.prepare()) {
                // Handing a folder to another user needs the privilege to do so.
                EXPECT_NE(::geteuid(), 0u);
                continue;
            }
            const bool uses = parent == Parent::kShared ? c.sharedParentUses : c.privateParentUses;
            // Write, read, info and size must all agree on whether the folder is usable. A refused
            // folder gives an error from the first three, leaves the output empty and counts as 0
            // bytes; a usable one counts the 3 bytes of "abc".
            EXPECT_EQ(write(parent, "file.bin", "abc") == 0, uses);
            std::vector<std::uint8_t> out;
            EXPECT_EQ(PrivateFolder::readFile(folder_, parent, "file.bin", out, 16) == 0, uses);
            EXPECT_EQ(out, uses ? bytesOf("abc") : std::vector<std::uint8_t>());
            PrivateFolder::FileInfo info;
            EXPECT_EQ(PrivateFolder::fileInfo(folder_, parent, "file.bin", info) == 0, uses);
            EXPECT_EQ(PrivateFolder::folderBytes(folder_, parent, ""), uses ? 3 : 0);
            // Shows that the write did not go through the link into the other folder.
            EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
        }
    }
}

TEST_F(PrivateFolderTest, FilesAreReplacedWholeAndLinksAreNotFollowed)
{
    ASSERT_EQ(write(Parent::kShared, "a.bin", "first contents"), 0);
    // Shorter than the first text on purpose: 6 bytes over 14 would leave a tail behind if the
    // file were overwritten in place, and the byte counts below would come out too high.
    ASSERT_EQ(write(Parent::kShared, "a.bin", "second"), 0);
    struct stat status {};
    ASSERT_EQ(::lstat((folder_ + "/a.bin").c_str(), &status), 0);
    // The mask drops the file-type bits and keeps the permission bits, including set-id and
    // sticky.
    EXPECT_EQ(status.st_mode & 07777, PrivateFolder::kFileMode);
    ASSERT_EQ(::lstat(folder_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, PrivateFolder::kFolderMode);

    // A link and a leftover temporary name: neither read, listed nor counted.
    const std::string outside = dir_.write("outside.txt", "secret");
    std::filesystem::create_symlink(outside, folder_ + "/linked.bin");
    dir_.write("private/.a.bin.1.2", "stale");
    ASSERT_EQ(write(Parent::kShared, "b.bin", "0123456789"), 0);
    // 6 bytes of a.bin plus 10 of b.bin; the link and the dot-name add nothing.
    EXPECT_EQ(PrivateFolder::folderBytes(folder_, Parent::kShared, ""), 16);
    // The last argument names a file to leave out of the sum, so only the 6 bytes of a.bin remain.
    EXPECT_EQ(PrivateFolder::folderBytes(folder_, Parent::kShared, "b.bin"), 6);
    std::vector<std::uint8_t> out;
    EXPECT_LT(PrivateFolder::readFile(folder_, Parent::kShared, "linked.bin", out, 64), 0);
    EXPECT_TRUE(out.empty());
    PrivateFolder::FileInfo info;
    EXPECT_LT(PrivateFolder::fileInfo(folder_, Parent::kShared, "linked.bin", info), 0);

    ASSERT_EQ(PrivateFolder::fileInfo(folder_, Parent::kShared, "b.bin", info), 0);
    EXPECT_EQ(info.size, 10);
    ASSERT_EQ(::stat((folder_ + "/b.bin").c_str(), &status), 0);
    EXPECT_EQ(info.time, std::int64_t(status.st_mtim.tv_sec));
    // The cap is the largest size taken, not a length to cut the file at.
    EXPECT_EQ(PrivateFolder::readFile(folder_, Parent::kShared, "b.bin", out, 10), 0);
    EXPECT_EQ(out, bytesOf("0123456789"));
    // The file has 10 bytes, one over the cap. The read fails as a whole and also empties the
    // vector, which still held the contents from the read before.
    EXPECT_EQ(PrivateFolder::readFile(folder_, Parent::kShared, "b.bin", out, 9), ErrorCode::fromErrno(EFBIG));
    EXPECT_TRUE(out.empty());

    // Writing over the link replaces the link, not what it points at.
    ASSERT_EQ(write(Parent::kShared, "linked.bin", "mine"), 0);
    EXPECT_EQ(dir_.read("outside.txt"), "secret");
    EXPECT_FALSE(std::filesystem::is_symlink(folder_ + "/linked.bin"));
}

TEST_F(PrivateFolderTest, OnlyPlainNamesAreTaken)
{
    // The last name needs its explicit length, as a string built from the bare literal would stop
    // at the NUL and become the valid name "a".
    const std::string names[] = {"", ".", "..", "../escape", "a/b", "a\\b", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> out;
        PrivateFolder::FileInfo info;
        EXPECT_EQ(write(Parent::kShared, name, "x"), ErrorCode::fromErrno(EINVAL));
        EXPECT_EQ(PrivateFolder::readFile(folder_, Parent::kShared, name, out, 16), ErrorCode::fromErrno(EINVAL));
        EXPECT_EQ(PrivateFolder::fileInfo(folder_, Parent::kShared, name, info), ErrorCode::fromErrno(EINVAL));
    }
    // Where "../escape" would have landed, one level above the folder.
    EXPECT_FALSE(std::filesystem::exists(dir_.file("escape")));
    // Names are rejected before the folder is made, so even the failed writes leave nothing
    // behind.
    EXPECT_FALSE(std::filesystem::exists(folder_));
}

} // namespace
