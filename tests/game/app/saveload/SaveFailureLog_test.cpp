// Saves that fail on the disk: the save manager logs each one at error
// level with its cause, once the save database has carried it out.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "../frame/FrameSaveDatabase.h"
#include "CapturingSink.h"
#include "dravel/fw/util/ErrorCode.h"
#include "fw/db/DurableFile.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/saveload/SaveloadManager.h"

namespace {

using dravel::test::FrameSaveDatabase;
namespace DurableFile = dravel::fw::db::DurableFile;

// Every write of the file layer fails as on a full disk while it exists.
class ScopedFullDisk {
public:
    ScopedFullDisk()
    {
        DurableFile::setStepHook([](DurableFile::Step step) {
            return step == DurableFile::Step::kWrite ? dravel::fw::util::ErrorCode::fromErrno(ENOSPC) : 0;
        });
    }
    ~ScopedFullDisk() { DurableFile::setStepHook({}); }
};

std::size_t errorsWith(const dravel::test::CapturingSink& log, const std::string& text)
{
    std::size_t count = 0;
    for (const auto& entry : log.entries()) {
        count += entry.level == orlet::OlLogLevel::Error && entry.text.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST(SaveManager, FailedSaveLogged)
{
    mirel::app::gamedata::cmn::GameDataRoot common;
    mirel::app::gamedata::cmn::GameDataRoot::setInstance(&common);
    dravel::test::FrameSaveDatabase database;
    database.open();
    // The container is made while the disk still takes it.
    FrameSaveDatabase::manager().initGameDataList();
    ASSERT_TRUE(FrameSaveDatabase::settle());
    dravel::test::CapturingSink log;
    {
        const ScopedFullDisk fullDisk;
        dravel::fw::db::ThumbnailInfo info;
        info.time = 1;
        // The autosave slot with the system data, as the exit save writes them.
        FrameSaveDatabase::manager().saveGameAndSystemDataAsyncToExSlot(0, info, false);
        ASSERT_TRUE(FrameSaveDatabase::settle());
    }
    const std::string cause = "(" + std::to_string(dravel::fw::util::ErrorCode::kUnknown) + ")";
    EXPECT_EQ(errorsWith(log, "failed to save game data (slot 101): the file system refused the write"), 1u);
    EXPECT_EQ(errorsWith(log, "failed to save system data: "), 1u);
    EXPECT_EQ(errorsWith(log, cause), 2u);

    // A save that succeeds logs nothing of the kind.
    log.clear();
    FrameSaveDatabase::manager().saveSystemDataAsync(false);
    ASSERT_TRUE(FrameSaveDatabase::settle());
    EXPECT_EQ(errorsWith(log, "failed to save"), 0u);
    database.close();
    mirel::app::gamedata::cmn::GameDataRoot::setInstance(nullptr);
}

} // namespace
