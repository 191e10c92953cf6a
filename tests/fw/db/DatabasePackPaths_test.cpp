// Finding a table's file through the locale folders, and reading it.
#include <gtest/gtest.h>

#include <string>

#include "CapturingSink.h"
#include "EpkTestSupport.h"
#include "TempDir.h"
#include "dravel/fw/db/DatabasePackSystemStrings.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"

namespace dravel::fw::db {
namespace {

using dravel::test::TempDir;
using dravel::test::writeEpk;

// Places files in a temporary data directory and checks which path a table name resolves to and
// what a load from there yields. A plain name is looked for in the folder of the language, then in
// the us folder, then in the plain epk folder, and the chosen file is unsealed with a key taken
// from its own name. The fixture sets the process-wide data directory before a test and clears it
// afterwards.
class DatabasePackPaths : public ::testing::Test {
protected:
    void SetUp() override { util::EnginePaths::setDataDirectory(dir_.path().string()); }
    void TearDown() override { util::EnginePaths::clearDataDirectory(); }

    std::string resolve(std::int32_t language, std::string_view name)
    {
        SystemStringPack pack;
        // The selector overrides the process language, so the cases need not change global state.
        pack.setLanguageSelector([language] { return language; });
        return pack.resolvePackPath(name);
    }

    TempDir dir_;
    // Declared after dir_, whose path it needs, because members are initialised in the order of
    // declaration.
    std::string data_ = dir_.file("data");
};

TEST_F(DatabasePackPaths, LocaleThenUsThenPlainFolder)
{
    dir_.write("data/locale/fr/epk/full.epk", "x");
    dir_.write("data/locale/fr/epk/empty.epk", "");
    dir_.write("data/locale/us/epk/empty.epk", "x");
    dir_.write("data/locale/us/epk/usonly.epk", "x");
    dir_.write("data/locale/fr/epk/bothempty.epk", "");
    dir_.write("data/locale/us/epk/bothempty.epk", "");
    const struct {
        std::int32_t language;
        const char* name;
        std::string path;
    } cases[] = {
        {3, "full.epk", data_ + "/locale/fr/epk/full.epk"},
        {3, "empty.epk", data_ + "/locale/us/epk/empty.epk"},
        {3, "bothempty.epk", data_ + "/epk/bothempty.epk"},
        {3, "missing.epk", data_ + "/epk/missing.epk"},
        {1, "usonly.epk", data_ + "/locale/us/epk/usonly.epk"},
        {0, "usonly.epk", data_ + "/epk/usonly.epk"}, // Japanese has no locale folder
        {1, "full.epk", data_ + "/epk/full.epk"},
        {42, "usonly.epk", data_ + "/locale/us/epk/usonly.epk"}, // no code: "/epk/" is tried first
        {3, "dravel::sys.epk", data_ + "/.dravel/epk/sys.epk"},
    };
    // An empty file counts as absent, which sends empty.epk on to the us folder. The plain path is
    // the last resort and is returned even if no file is there, as for missing.epk. The dravel::
    // prefix leads to the .dravel folder instead.
    for (const auto& c : cases) {
        EXPECT_EQ(resolve(c.language, c.name), c.path) << c.language << " " << c.name;
    }
}

TEST_F(DatabasePackPaths, AbsolutePathsTakeTheLocaleFolderInPlaceOfEpk)
{
    dir_.write("other/locale/fr/epk/t.epk", "x");
    const std::string root = dir_.file("other");
    EXPECT_EQ(resolve(3, root + "/epk/t.epk"), root + "/locale/fr/epk/t.epk");
    EXPECT_EQ(resolve(5, root + "/epk/t.epk"), root + "/epk/t.epk");
    // Without an epk folder in the path there is nothing to replace, so the path comes back as it
    // was.
    EXPECT_EQ(resolve(3, root + "/flat/t.epk"), root + "/flat/t.epk");
    std::string windowsStyle = root + "\\epk\\t.epk";
    // Backslashes are read as separators and come back as forward slashes.
    EXPECT_EQ(resolve(3, windowsStyle), root + "/locale/fr/epk/t.epk");
}

TEST_F(DatabasePackPaths, ReadsAndUnsealsWithTheFileNameAsKey)
{
    writeEpk(dir_, "data/epk/sample.epk", "id=qid::label=str::jp=lstr::\n1001::hello::hello::\n");
    dravel::test::ScopedLogThreshold threshold(0);
    dravel::test::CapturingSink log;
    SystemStringPack pack;
    ASSERT_TRUE(pack.loadByName("sample.epk"));
    EXPECT_TRUE(log.contains("load epk <" + data_ + "/epk/sample.epk>"));
    EXPECT_TRUE(pack.typedRows());
    EXPECT_STREQ(pack.findByNumber(1001)->jp(), "hello");
}

TEST_F(DatabasePackPaths, DefaultLanguageIsTheProcessLanguage)
{
    writeEpk(dir_, "data/locale/us/epk/t.epk", "id=qid::label=str::jp=lstr::\n1::us::us::\n");
    writeEpk(dir_, "data/epk/t.epk", "id=qid::label=str::jp=lstr::\n1::plain::plain::\n");
    const std::int32_t previous = getLanguage();
    setLanguage(3);
    SystemStringPack pack;
    const bool loaded = pack.loadByName("t.epk");
    // Put back before the assertion, which could otherwise leave the test with the changed
    // language still set.
    setLanguage(previous);
    ASSERT_TRUE(loaded);
    EXPECT_STREQ(pack.findByNumber(1)->jp(), "us");
}

TEST_F(DatabasePackPaths, MissingDamagedOrForeignFilesLoadNothing)
{
    const std::string sealed = dravel::test::sealEpk("a.epk", dravel::test::epkText("id::jp::\n1::x::\n"));
    dir_.write("data/epk/renamed.epk", sealed); // sealed under the key "a"
    std::string damaged = dravel::test::sealEpk("d.epk", dravel::test::epkText("id::jp::\n1::x::\n"));
    // One changed bit in the sealed bytes is enough to make the load fail.
    damaged[2] ^= 0x40;
    dir_.write("data/epk/d.epk", damaged);
    // Three bytes cannot hold even the 48-byte trailer, and the plain mark does not make the file
    // readable.
    dir_.write("data/epk/short.epk", "DAT");
    for (const char* name : {"missing.epk", "renamed.epk", "d.epk", "short.epk"}) {
        SystemStringPack pack;
        EXPECT_FALSE(pack.readPackFile(name)) << name;
        EXPECT_FALSE(pack.loadByName(name)) << name;
        EXPECT_EQ(pack.countRows(), 0u) << name;
    }
}

} // namespace
} // namespace dravel::fw::db
