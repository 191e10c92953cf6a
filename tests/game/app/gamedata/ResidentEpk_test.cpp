#include "game/app/gamedata/ResidentEpk.h"

#include <gtest/gtest.h>

#include <string>

#include "../../../fw/db/EpkTestSupport.h"
#include "CapturingSink.h"
#include "ResidentDataFolder.h"
#include "dravel/fw/util/Language.h"

namespace dravel::test::resident {
namespace {

using mirel::app::gamedata::ResidentEpk;
using mirel::app::gamedata::ResidentEpkPacks;

// One table of each set, read after the batch that loads it.
std::size_t uiconstRows(const ResidentEpk& resident)
{
    return resident.packs().uiconst.countRows(); // set 1
}

std::size_t uistringRows(const ResidentEpk& resident)
{
    return resident.packs().uistring.countRows(); // set 2
}

TEST(ResidentEpk, StartUpBatchesLoadTheirSetsAndLogCounts)
{
    ResidentDataFolder data;
    CapturingSink log;
    ResidentEpk resident;

    ASSERT_EQ(resident.LoadEpkAll(1), ResidentEpk::kBatchRunning);
    ASSERT_TRUE(pollUntilDone(resident, 1));
    EXPECT_EQ(countLines(log, "LoadEpkAll: success=8, fileNotFound=0, error=0"), 1);
    EXPECT_EQ(uiconstRows(resident), 5u);
    EXPECT_EQ(resident.packs().timelineData.countRows() > 0, true);
    EXPECT_EQ(uistringRows(resident), 0u);
    EXPECT_EQ(resident.packs().staticText.countRows(), 0u);

    // Set 0 after set 1: only the eight tables not started yet.
    log.clear();
    ASSERT_EQ(resident.LoadEpkAll(0), ResidentEpk::kBatchRunning);
    ASSERT_TRUE(pollUntilDone(resident, 0));
    EXPECT_EQ(countLines(log, "LoadEpkAll: success=8, fileNotFound=0, error=0"), 1);
    EXPECT_EQ(uistringRows(resident), 4u);
    EXPECT_TRUE(resident.packs().staticText.findByLabel("title_p1"));
    // The scenario slots belong to no set.
    EXPECT_EQ(resident.packs().scenarioText1.countRows(), 0u);
    EXPECT_EQ(resident.packs().scenarioText2.countRows(), 0u);
}

TEST(ResidentEpk, FailedLoadsAreCountedLoggedAndNotRetried)
{
    ResidentDataFolder data;
    data.remove("uiconst");
    data.write("se_flag", "not a sealed file"); // present, does not unseal
    data.write("bgm_flag", sealEpk("bgm_flag.epk", "no mark\nid=qid::label=str::\n1::a::\n"));
    CapturingSink log;
    ResidentEpk resident;

    ASSERT_TRUE(pollUntilDone(resident, 1));
    EXPECT_EQ(countLines(log, "[ERROR] epk file not found: " + data.epkPath("uiconst")), 1);
    EXPECT_EQ(countLines(log, "[ERROR] epk file load error: " + data.epkPath("se_flag")), 1);
    // A text without "DAT" loads as an empty table and counts as a success.
    EXPECT_EQ(countLines(log, "LoadEpkAll: success=6, fileNotFound=1, error=1"), 1);
    EXPECT_EQ(uiconstRows(resident), 0u);
    EXPECT_EQ(resident.packs().seFlag.countRows(), 0u);
    EXPECT_EQ(resident.packs().bgmFlag.countRows(), 0u);
    EXPECT_EQ(resident.packs().seData.countRows() > 0, true);

    // Mended files are not read again: a table is queued once per instance.
    data.write("uiconst", sealEpk("uiconst.epk", "DAT\nid=qid::label=str::\n1::a::\n"));
    log.clear();
    ASSERT_TRUE(pollUntilDone(resident, 0));
    EXPECT_EQ(countLines(log, "LoadEpkAll: success=8, fileNotFound=0, error=0"), 1);
    EXPECT_EQ(uiconstRows(resident), 0u);
}

TEST(ResidentEpk, AllStartedBatchPollsEmpty)
{
    ResidentDataFolder data;
    ResidentEpk resident;
    ASSERT_TRUE(pollUntilDone(resident, 1));
    ASSERT_TRUE(pollUntilDone(resident, 2));

    CapturingSink log;
    for (std::int32_t set : {0, 1, 2}) {
        SCOPED_TRACE(set);
        log.clear();
        // Nothing left to queue: done at once, but the batch still exists
        // and the next calls poll it until its finishing job has run.
        EXPECT_EQ(resident.LoadEpkAll(set), ResidentEpk::kBatchDone);
        EXPECT_EQ(countLines(log, "LoadEpkAll: success=0, fileNotFound=0, error=0"), 0);
        ASSERT_TRUE(pollUntilDone(resident, set));
        EXPECT_EQ(countLines(log, "LoadEpkAll: success=0, fileNotFound=0, error=0"), 1);
    }
}

TEST(ResidentEpk, LocaleCopyNeedsThePlainFile)
{
    ResidentDataFolder data;
    fw::setLanguage(1);
    ResidentEpk resident;
    auto& uistring = resident.packs().uistring;

    ASSERT_EQ(resident.loadEpk("uistring", uistring, {}), ResidentEpk::kLoaded);
    auto row = uistring.findByLabel("string_skip_warn");
    ASSERT_TRUE(row);
    EXPECT_STREQ(row->string(), "Skip including unread text?");

    uistring.unload();
    data.remove("uistring");
    CapturingSink log;
    EXPECT_EQ(resident.loadEpk("uistring", uistring, {}), ResidentEpk::kFileNotFound);
    EXPECT_EQ(countLines(log, "[ERROR] epk file not found: " + data.epkPath("uistring")), 1);
    EXPECT_EQ(uistring.countRows(), 0u);
}

TEST(ResidentEpk, LanguageChangeReloadsTablesWithLocaleCopies)
{
    ResidentDataFolder data;
    fw::setLanguage(0);
    ResidentEpk resident;
    ASSERT_TRUE(pollUntilDone(resident, 0));
    auto before = resident.packs().uistring.findByLabel("string_skip_warn");
    ASSERT_TRUE(before);
    EXPECT_STRNE(before->string(), "Skip including unread text?");

    // Only "uistring" has a us copy: it alone is read again.
    fw::setLanguage(1);
    CapturingSink log;
    ASSERT_TRUE(resident.reloadLocaleTables(std::chrono::seconds(30)));
    EXPECT_EQ(countLines(log, "LoadEpkAll: success=1, fileNotFound=0, error=0"), 1);
    auto after = resident.packs().uistring.findByLabel("string_skip_warn");
    ASSERT_TRUE(after);
    EXPECT_STREQ(after->string(), "Skip including unread text?");
    EXPECT_TRUE(resident.packs().staticText.findByLabel("title_p1"));

    // Back to the plain file; a repeat with no change starts no batch.
    fw::setLanguage(0);
    ASSERT_TRUE(resident.reloadLocaleTables(std::chrono::seconds(30)));
    EXPECT_STRNE(resident.packs().uistring.findByLabel("string_skip_warn")->string(), "Skip including unread text?");
    log.clear();
    ASSERT_TRUE(resident.reloadLocaleTables(std::chrono::seconds(30)));
    EXPECT_TRUE(log.texts().empty());
}

} // namespace
} // namespace dravel::test::resident
