#pragma once
// A save database in a temporary folder with the save manager over it, for
// the frames' save and load tests (a fresh one is a first boot). Closed
// again by `close` or at the end of its owner.
#include <optional>

#include "../../../fw/db/SaveDbFixture.h"
#include "TempDir.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/menu/SaveloadManager.h"

namespace dravel::test {

class FrameSaveDatabase {
public:
    FrameSaveDatabase() = default;
    FrameSaveDatabase(const FrameSaveDatabase&) = delete;
    FrameSaveDatabase& operator=(const FrameSaveDatabase&) = delete;
    ~FrameSaveDatabase() { close(); }

    void open()
    {
        dir_.emplace();
        fw::util::EnginePaths::setDataDirectory(dir_->path().string());
        fw::db::Database::setServerEnvironment("test");
        fw::db::Database::setCloudPauses(0, 0);
        fw::db::Database::create();
        mirel::app::menu::SaveloadManager::create();
    }
    void close()
    {
        if (!dir_) {
            return;
        }
        mirel::app::menu::SaveloadManager::destroy();
        terminate(*fw::db::Database::getInstance());
        fw::db::Database::destroy();
        fw::util::EnginePaths::clearDataDirectory();
        dir_.reset();
    }

private:
    std::optional<TempDir> dir_;
};

} // namespace dravel::test
