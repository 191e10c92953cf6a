// Install mode, the data directory and the single-instance guard.
#include "dravel/fw/platform/AppEnvironment.h"
#include "fw/platform/posix/SingleInstance.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace dravel::fw::platform {
namespace {

TEST(AppEnvironment, WithoutTheMarkerTheDataDirectoryIsTheExecutables)
{
    test::TempDir dir;
    const std::string exe = dir.path().string();
    // No LICENSE.txt is written into this folder, so the XDG and home arguments must leave no
    // trace in the result.
    const ApplicationEnvironment env = composeApplicationEnvironment(exe, "/xdg", "/home/u");
    EXPECT_FALSE(env.installMode);
    EXPECT_EQ(env.dataDirectory, exe);
    EXPECT_TRUE(env.webViewDataFolder.empty());
}

TEST(AppEnvironment, TheMarkerSelectsThePerUserFolder)
{
    test::TempDir dir;
    // This file beside the executable is what switches install mode on; the test above differs by
    // not having it.
    dir.write("LICENSE.txt", "licence");
    const std::string exe = dir.path().string();
    const struct {
        // Null plays the part of an unset variable, in which case the path is built from home plus
        // .local/share.
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/tolvan/mirelvantor/"},
        {nullptr, "/home/u", "/home/u/.local/share/tolvan/mirelvantor/"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"relative", "/home/u", "/home/u/.local/share/tolvan/mirelvantor/"},
    };
    for (const auto& c : cases) {
        const ApplicationEnvironment env = composeApplicationEnvironment(exe, c.xdg, c.home);
        EXPECT_TRUE(env.installMode);
        EXPECT_EQ(env.dataDirectory, c.expected);
    }
}

TEST(AppEnvironment, FolderSuffixFromTheIdentifier)
{
    // Of three parts the first is dropped, two parts are both kept, and a name without a dot is
    // returned whole.
    EXPECT_EQ(dataFolderSuffix("com.tolvan.mirelvantor"), "tolvan/mirelvantor");
    EXPECT_EQ(dataFolderSuffix("maker.product"), "maker/product");
    EXPECT_EQ(dataFolderSuffix("standalone"), "standalone");
}

TEST(AppEnvironment, ExecutableDirectoryHasNoTrailingSlash)
{
    const std::string dir = getExecutableDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    EXPECT_NE(dir.back(), '/');
}

TEST(AppEnvironment, UpdateUrlIsCutAt255Bytes)
{
    // The prefix has 20 bytes, so 420 go in and 255 must come out.
    setUpdateUrl("https://example.com/" + std::string(400, 'a'));
    EXPECT_EQ(updateUrl().size(), 255u);
    // The URL is kept outside the test, so it is emptied again for whatever runs next in this
    // process.
    setUpdateUrl("");
}

TEST(SingleInstance, ASecondGuardOnTheSameFolderIsRefusedUntilTheFirstGoes)
{
    test::TempDir dir;
    const std::string folder = dir.path().string();
    SingleInstanceGuard first;
    // Both guards live in one process, so the lock has to belong to the guard: a POSIX fcntl
    // record lock belongs to the process and would let both in.
    SingleInstanceGuard second;
    EXPECT_EQ(first.acquire(folder), SingleInstanceGuard::Result::Acquired);
    EXPECT_EQ(second.acquire(folder), SingleInstanceGuard::Result::AlreadyRunning);
    first.release();
    EXPECT_EQ(second.acquire(folder), SingleInstanceGuard::Result::Acquired);
    // The first guard is free again here, so the refusal comes from the folder not existing, and
    // it is told apart from a running instance.
    EXPECT_EQ(first.acquire(folder + "/missing"), SingleInstanceGuard::Result::Unavailable);
}

} // namespace
} // namespace dravel::fw::platform
