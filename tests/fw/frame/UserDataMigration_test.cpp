// A store account's user folder, filled once from its older, hashed folder.
#include "fw/frame/UserDataMigration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "dravel/fw/frame/UserPath.h"

namespace dravel::fw::frame {
namespace {

namespace fs = std::filesystem;

// Migrates an account's files between real folders in a temporary directory and reads back what
// arrived. migrateUserData asks a callback for the older folder, copies what the user folder lacks
// and answers the user folder's path. Its outcome is left in a .migrated file: COPIED keeps later
// calls from copying again, while a failed copy leaves no marker, so the next call tries again.
// Tests lay out both trees before they call migrate().
class Migration : public ::testing::Test {
protected:
    std::string migrate(std::string_view platform = "store", std::string_view playerId = "42")
    {
        // The id arrives as a view, which need not end in a NUL; the temporary string supplies one
        // and lives until makeUserPath has returned.
        return migrateUserData(data_, platform, playerId, [this](std::string_view kind, std::string_view id) {
            return makeUserPath(data_, kind, 1, std::string(id).c_str(), true);
        });
    }
    // The older folder of ("store", "42"), relative to the data directory.
    std::string legacy(std::string_view relative = "") const
    {
        // The hashed form of the path ends in a slash, so names are appended without one. The path
        // from user() has none, which is why its callers pass a leading slash.
        const std::string folder = makeUserPath("data", "store", 1, "42", true);
        return folder + std::string(relative);
    }
    std::string user(std::string_view relative = "") const { return "data/user/store/42" + std::string(relative); }
    std::string marker() const { return dir_.read(user("/.migrated")); }

    test::TempDir dir_;
    // Initialised from dir_, which therefore has to stay declared above it.
    const std::string data_ = dir_.file("data");
};

TEST_F(Migration, CopiesTheNestedTreeOnce)
{
    dir_.write(legacy("a.txt"), "top");
    dir_.write(legacy("sub/b.txt"), "middle");
    // The explicit length of 8 keeps the leading NUL, at which a plain C string would end.
    dir_.write(legacy("sub/deeper/c.bin"), std::string("\0\1bottom", 8));
    dir_.write(user("/a.txt"), "kept");

    EXPECT_EQ(migrate(), data_ + "/user/store/42");
    EXPECT_EQ(dir_.read(user("/a.txt")), "kept") << "an existing target is never overwritten";
    EXPECT_EQ(dir_.read(legacy("a.txt")), "top");
    EXPECT_EQ(dir_.read(user("/sub/b.txt")), "middle");
    EXPECT_EQ(dir_.read(user("/sub/deeper/c.bin")), std::string("\0\1bottom", 8));
    EXPECT_EQ(marker(), "COPIED");

    // The marker ends it: what the older folder gains later stays there.
    dir_.write(legacy("later.txt"), "late");
    // Removing a copied file shows that the second run does not restore it either.
    fs::remove(dir_.file(user("/sub/b.txt")));
    EXPECT_EQ(migrate(), data_ + "/user/store/42");
    EXPECT_FALSE(fs::exists(dir_.file(user("/later.txt"))));
    EXPECT_FALSE(fs::exists(dir_.file(user("/sub/b.txt"))));
}

TEST_F(Migration, WithoutAnOlderFolder)
{
    EXPECT_EQ(migrate(), data_ + "/user/store/42");
    EXPECT_EQ(marker(), "NOTFOUND");

    // Without a store client: platform "unknown" and no player id.
    const std::string unknown = migrate("unknown", "");
    // An empty player id is accepted: the path then ends in a slash and the marker lies in the
    // platform's own folder.
    EXPECT_EQ(unknown, data_ + "/user/unknown/");
    EXPECT_EQ(dir_.read("data/user/unknown/.migrated"), "NOTFOUND");
}

TEST_F(Migration, FailedCopyWritesNoMarker)
{
    dir_.write(legacy("a.txt"), "top");
    dir_.write(legacy("sub/b.txt"), "middle");
    // A file where the copy needs a folder: b.txt cannot be copied.
    dir_.write(user("/sub"), "in the way");

    // The user folder is answered even though a file could not be copied, so the caller can go on
    // with it.
    EXPECT_EQ(migrate(), data_ + "/user/store/42");
    EXPECT_EQ(dir_.read(user("/a.txt")), "top") << "one failure does not stop the walk";
    EXPECT_FALSE(fs::exists(dir_.file(user("/.migrated"))));

    // The next start copies what is still missing and then finishes.
    fs::remove(dir_.file(user("/sub")));
    EXPECT_EQ(migrate(), data_ + "/user/store/42");
    EXPECT_EQ(dir_.read(user("/sub/b.txt")), "middle");
    EXPECT_EQ(marker(), "COPIED");
}

TEST_F(Migration, LinksAreNotFollowed)
{
    dir_.write(legacy("a.txt"), "top");
    dir_.write("outside/secret.txt", "secret");
    fs::create_directories(dir_.file(legacy()));
    fs::create_symlink(dir_.file("outside/secret.txt"), dir_.file(legacy("file-link")));
    fs::create_directory_symlink(dir_.file("outside"), dir_.file(legacy("folder-link")));

    migrate();
    EXPECT_EQ(dir_.read(user("/a.txt")), "top");
    // symlink_status looks at the link itself; a plain exists would follow it and report a
    // dangling link as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_.file(user("/file-link")))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_.file(user("/folder-link")))));
    // A skipped link is not a failure, so the migration still counts as finished.
    EXPECT_EQ(marker(), "COPIED");
}

TEST_F(Migration, UnsafeNamesAreRefused)
{
    // Gives ("store", "42") something to copy, so the last checks would notice a migration that
    // ran after all.
    dir_.write(legacy("a.txt"), "top");
    struct Case {
        const char* platform;
        const char* playerId;
    };
    for (const Case& c : {Case{"..", "42"}, Case{"a/b", "42"}, Case{"", "42"}, Case{"store", ".."},
                          Case{"store", "../42"}, Case{"store", "."}, Case{"store", "a\\b"}}) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.playerId);
        // A refused name answers the data directory itself, and no marker may appear there.
        EXPECT_EQ(migrate(c.platform, c.playerId), data_);
    }
    EXPECT_FALSE(fs::exists(dir_.file("data/user/store/42"))) << "nothing was migrated";
    EXPECT_FALSE(fs::exists(dir_.file("data/.migrated")));
}

} // namespace
} // namespace dravel::fw::frame
