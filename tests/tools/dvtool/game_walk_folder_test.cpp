/*
 * Checks that a walk gets its own view of a game folder: large or read-only parts as symbolic
 * links, the settings as a copy, and the player's own files left out. The fixture builds a small
 * game in a fresh temporary directory for each test. The main test then writes into the mirror,
 * lets it go out of scope and looks at the original again.
 */
#include "game_walk_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using dvtool::walk::WalkFolder;

void writeWalkFixtureFile(const fs::path& path, std::size_t bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
}

// A missing file reads as an empty string, so comparing the text also shows that the file is
// there.
std::string walkFixtureText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A game folder as a played install leaves it: the game's files, and in the
// writable folder "data" the player's saves and marks beside them.
class GameWalkFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "walk-folder-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's writable buffer, and
        // `pattern` holds the real name only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        game_ = pattern;
        writeWalkFixtureFile(game_ / "data" / "dravel.config", 40);
        writeWalkFixtureFile(game_ / "data" / "pack.bin", 64 * 1024);
        writeWalkFixtureFile(game_ / "data" / "root" / "scene.ks", 10);
        writeWalkFixtureFile(game_ / "movie" / "op.ogv", 10);
        // None of these may appear in the mirror.
        for (const char* written : {"udat_rel.bin", ".udat_rel.timestamp", "udat_rel.bin.pre", ".win.bin",
                                    ".instance.lock", ".cloud.dat", ".hash_bootdat_app.dat", ".patch/p.bin"}) {
            writeWalkFixtureFile(game_ / "data" / written, 10);
        }
    }
    void TearDown() override { fs::remove_all(game_); }

    fs::path game_;
};

TEST_F(GameWalkFolder, StartsFreshWithoutWritingTheGame)
{
    fs::path root;
    {
        // The inner scope ends the WalkFolder's life before the last checks; `root` is declared
        // outside it to keep the path for them.
        const std::optional<WalkFolder> folder = WalkFolder::mirror(game_);
        ASSERT_TRUE(folder);
        const fs::path data = folder->path() / "data";
        root = folder->path().parent_path();

        // Has to be a real directory: through a link, new files would land in the game's own
        // folder.
        EXPECT_FALSE(fs::is_symlink(data));
        EXPECT_TRUE(fs::is_directory(data));
        for (const char* linked : {"data/root", "data/pack.bin", "movie"}) {
            EXPECT_TRUE(fs::is_symlink(folder->path() / linked)) << linked;
        }
        EXPECT_FALSE(fs::is_symlink(data / "dravel.config"));
        EXPECT_EQ(walkFixtureText(data / "dravel.config"), std::string(40, 'x'));
        // Every other entry there is the player's own writing.
        std::size_t entries = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "dravel.config" || name == "pack.bin" || name == "root") << name;
            ++entries;
        }
        // The loop only refuses extra names; the count shows that none of the three is missing.
        EXPECT_EQ(entries, 3u);
        EXPECT_TRUE(fs::is_empty(folder->scratch()));

        // The settings the walk's player writes stay in the walk's copy.
        writeWalkFixtureFile(data / "dravel.config", 5);
        writeWalkFixtureFile(folder->scratch() / "left.config", 5);
    }
    EXPECT_EQ(walkFixtureText(game_ / "data" / "dravel.config"), std::string(40, 'x'));
    EXPECT_FALSE(fs::exists(root)) << "the walk's folder outlives it";
    EXPECT_TRUE(fs::exists(game_ / "data" / "udat_rel.bin"));
    // Removing the mirror must remove the link to this file, not its target.
    EXPECT_TRUE(fs::exists(game_ / "data" / "pack.bin"));
}

TEST_F(GameWalkFolder, MissingGameIsReported)
{
    EXPECT_FALSE(WalkFolder::mirror(game_ / "absent"));
}

} // namespace
