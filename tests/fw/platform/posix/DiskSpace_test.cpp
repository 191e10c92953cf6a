// The free space the patch run's confirmation shows: that of the folder's
// file system, and 0 when the folder cannot be asked.
#include "dravel/fw/platform/DiskSpace.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include "TempDir.h"

namespace dravel::fw::platform {
namespace {

TEST(DiskSpace, FreeBytesOfTheFoldersFileSystem)
{
    test::TempDir dir;
    struct statvfs info {};
    ASSERT_EQ(::statvfs(dir.path().c_str(), &info), 0);
    const auto expected = static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
    // Other programs write meanwhile: within a mebibyte of the system's own answer.
    EXPECT_NEAR(static_cast<double>(freeDiskBytes(dir.path().string())), static_cast<double>(expected), 1048576.0);
    EXPECT_EQ(freeDiskBytes(dir.file("missing/folder")), 0);
}

} // namespace
} // namespace dravel::fw::platform
