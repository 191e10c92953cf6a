/*
 * Keeps the shared story record and reads the first-boot mark from the system database.
 */
#include "game/app/krkrz/base/KagStoryFrame.h"

#include "dravel/fw/db/Database.h"

namespace mirel::app::krkrz {

StoryFrameState& StoryFrameState::instance()
{
    static StoryFrameState state;
    return state;
}

bool isFirstBoot()
{
    const dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance();
    // Without a database this also counts as the first boot.
    return database == nullptr || database->getInteger("_app_sys__sys_1st_boot", 0) != 1;
}

} // namespace mirel::app::krkrz
