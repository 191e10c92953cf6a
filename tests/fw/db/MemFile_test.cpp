#include "dravel/fw/db/MemFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"

namespace {

using dravel::fw::util::MemFile;
using dravel::test::TempDir;

constexpr std::int32_t kReadWriteCreate = MemFile::kRead | MemFile::kWrite | MemFile::kCreate;

TEST(MemFile, OpenReadWriteSeekFollowTheirRules)
{
    TempDir dir;
    MemFile files;
    files.load("f", dir.write("f.bin", "abcd"));
    files.load("f", dir.file("other.bin")); // a held name is not loaded again

    const std::int32_t fd = files.open("f", MemFile::kRead | MemFile::kWrite);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(files.open("f", MemFile::kRead), MemFile::kErrorAlreadyOpen);

    // Writing past the end grows the file with zero bytes in the gap.
    EXPECT_EQ(files.seek(fd, 10, 0), 10);
    EXPECT_EQ(files.write(fd, "xy", 2), 2);
    EXPECT_EQ(files.size("f"), 12);
    // From the end: the position is size + offset, and that is returned.
    EXPECT_EQ(files.seek(fd, -3, 2), 9);
    char tail[8] = {};
    EXPECT_EQ(files.read(fd, tail, sizeof tail), 3);
    EXPECT_EQ(std::string(tail, 3), std::string("\0xy", 3));
    EXPECT_EQ(files.seek(fd, 0, 1), 0); // unknown origin: nothing moves
    EXPECT_EQ(files.seek(fd, -20, 2), MemFile::kErrorNotOpen);
    files.close(fd);

    EXPECT_EQ(files.read(fd, tail, 1), MemFile::kErrorNotOpen);
    EXPECT_EQ(files.read(99, tail, 1), MemFile::kErrorNoFile);
    EXPECT_EQ(files.open("missing", MemFile::kRead), MemFile::kErrorNoFile);

    char bytes[16] = {};
    EXPECT_EQ(files.readAt("f", 2, bytes, 100), 10);
    EXPECT_EQ(std::string(bytes, 4), std::string("cd\0\0", 4));
    EXPECT_EQ(files.readAt("f", 50, bytes, 4), 0);
}

TEST(MemFile, MissingFileOpensOnlyWithCreate)
{
    TempDir dir;
    MemFile files;
    files.load("f", dir.file("absent.bin"));
    EXPECT_FALSE(files.exists("f"));
    EXPECT_EQ(files.open("f", MemFile::kRead), MemFile::kErrorNoFile);
    const std::int32_t fd = files.open("f", kReadWriteCreate);
    ASSERT_GE(fd, 0);
    files.close(fd);
    EXPECT_TRUE(files.exists("f"));
}

TEST(MemFile, CommitWritesOnlyChangesAndKeepsThePreviousGeneration)
{
    TempDir dir;
    const std::string path = dir.write("f.bin", "old");
    MemFile files;
    files.load("f", path);

    // Unchanged contents: the disk is not touched (a removed file stays away).
    std::filesystem::remove(path);
    EXPECT_EQ(files.commit("f"), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    dir.write("f.bin", "old");

    const std::int32_t fd = files.open("f", kReadWriteCreate | MemFile::kTruncate);
    files.write(fd, "new", 3);
    EXPECT_EQ(files.commit("f"), MemFile::kErrorAlreadyOpen);
    files.close(fd);
    EXPECT_EQ(files.commit("f"), 0);
    EXPECT_EQ(dir.read("f.bin"), "new");
    EXPECT_EQ(dir.read("f.bin.pre"), "old");
    EXPECT_FALSE(std::filesystem::exists(path + ".bck"));

    // A file marked missing leaves the disk with its older generations.
    EXPECT_EQ(files.markMissing("f"), 0);
    EXPECT_EQ(files.commit("f"), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".pre"));
    EXPECT_EQ(files.commit("nothing"), MemFile::kErrorNoFile);
}

} // namespace
