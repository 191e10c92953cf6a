#pragma once
// A save database in a temporary folder with the save manager over it, for
// the frames' and the story module's save and load tests (a fresh one is a
// first boot). Closed again by `close` or at the end of its owner.
//
// The requests the manager sends show in its own log lines ("request to
// dravel: ..."); `takeRequests` hands back those sent since the last call.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../../fw/db/SaveDbFixture.h"
#include "TempDir.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/util/EnginePaths.h"
#include "fw/db/DurableFile.h"
#include "game/app/saveload/SaveDatabaseAccess.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/saveload/SaveloadManager.h"
#include "orlet/OlLogger.h"

namespace dravel::test {

// The manager's request lines, kept while a FrameSaveDatabase is open.
class SaveRequestLines {
public:
    static SaveRequestLines& instance()
    {
        static SaveRequestLines lines;
        return lines;
    }
    void setWatching(bool watching)
    {
        std::lock_guard lock(mutex_);
        watching_ = watching;
        lines_.clear();
    }
    std::vector<std::string> take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    static constexpr const char* kPrefix = "request to dravel: ";

    SaveRequestLines()
    {
        static const bool added = orlet::OlLogger::getSlots().add(new orlet::OlLogSinkImpl(&record));
        EXPECT_TRUE(added) << "the log sink list is full";
    }
    static void record(orlet::OlLogLevel, const char* text)
    {
        const char* found = std::strstr(text, kPrefix);
        if (found == nullptr) {
            return;
        }
        SaveRequestLines& self = instance();
        std::lock_guard lock(self.mutex_);
        if (self.watching_) {
            std::string line(found + std::strlen(kPrefix));
            while (!line.empty() && line.back() == '\n') {
                line.pop_back();
            }
            self.lines_.push_back(std::move(line));
        }
    }

    std::mutex mutex_;
    bool watching_ = false;
    std::vector<std::string> lines_;
};

// Holds every write of the save database's file layer until released, as
// a slow disk would: the database stays busy with the request meanwhile.
class HeldDiskWrites {
public:
    HeldDiskWrites() : state_(std::make_shared<State>())
    {
        fw::db::DurableFile::setStepHook([state = state_](fw::db::DurableFile::Step step) {
            if (step == fw::db::DurableFile::Step::kWrite) {
                std::unique_lock lock(state->mutex);
                state->released.wait(lock, [&state] { return state->open; });
            }
            return 0;
        });
    }
    ~HeldDiskWrites()
    {
        release();
        fw::db::DurableFile::setStepHook({});
    }
    HeldDiskWrites(const HeldDiskWrites&) = delete;
    HeldDiskWrites& operator=(const HeldDiskWrites&) = delete;

    // A system save and a flush: whichever mode the database writes in,
    // one of them reaches the disk.
    static void queueWrite(fw::db::Database& db)
    {
        db.saveSystemSaveDataRequest();
        db.flushSaveDataRequest();
    }
    void release()
    {
        std::lock_guard lock(state_->mutex);
        state_->open = true;
        state_->released.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable released;
        bool open = false;
    };
    std::shared_ptr<State> state_;
};

class FrameSaveDatabase {
public:
    FrameSaveDatabase() = default;
    FrameSaveDatabase(const FrameSaveDatabase&) = delete;
    FrameSaveDatabase& operator=(const FrameSaveDatabase&) = delete;
    ~FrameSaveDatabase() { close(); }

    // The database is set up at once in the temporary folder; the data
    // directory the test had is put back.
    void open()
    {
        dir_.emplace();
        const std::string dataDirectory = fw::util::EnginePaths::dataDirectory();
        fw::util::EnginePaths::setDataDirectory(dir_->path().string());
        fw::db::Database::setServerEnvironment("test");
        fw::db::Database::setCloudPauses(0, 0);
        fw::db::Database::create();
        mirel::app::saveload::SaveloadManager::create();
        EXPECT_NE(mirel::app::saveload::saveDatabase(), nullptr);
        if (dataDirectory.empty()) {
            fw::util::EnginePaths::clearDataDirectory();
        } else {
            fw::util::EnginePaths::setDataDirectory(dataDirectory);
        }
        SaveRequestLines::instance().setWatching(true);
    }
    void close()
    {
        if (!dir_) {
            return;
        }
        SaveRequestLines::instance().setWatching(false);
        mirel::app::saveload::SaveloadManager::destroy();
        terminate(*fw::db::Database::getInstance());
        fw::db::Database::destroy();
        dir_.reset();
    }

    static mirel::app::saveload::SaveloadManager& manager()
    {
        return *mirel::app::saveload::SaveloadManager::instance();
    }

    // Updates the manager until it is idle (at once without one); false
    // after two minutes (ten seconds ran out on a machine loaded many times
    // over, under the sanitizers).
    static bool settle() { return mirel::app::saveload::settleSaveload(std::chrono::seconds(120)); }
    // The request lines since the last call ("saveSystemSaveDataRequest",
    // "removeSaveDataRequest(7)", ...), after settling.
    static std::vector<std::string> takeRequests()
    {
        EXPECT_TRUE(settle()) << "the save manager stayed busy";
        return SaveRequestLines::instance().take();
    }
    // The contexts of the game saves among `requests`, in order.
    static std::vector<std::int32_t> savedContexts(const std::vector<std::string>& requests)
    {
        static constexpr const char* kSave = "saveSaveDataRequestWithThumbnail(";
        std::vector<std::int32_t> contexts;
        for (const std::string& line : requests) {
            if (line.rfind(kSave, 0) == 0) {
                contexts.push_back(std::stoi(line.substr(std::strlen(kSave))));
            }
        }
        return contexts;
    }
    // The requests of one game save into `context` as the Kag module hands
    // it on: the save (and its flush), the list refresh, then the system
    // save of a game-and-system save with the flush.
    static std::vector<std::string> gameSaveRequests(std::int32_t context, bool withSystem, bool flush)
    {
        std::vector<std::string> lines{"saveSaveDataRequestWithThumbnail(" + std::to_string(context) + ")"};
        if (flush && !withSystem) {
            lines.push_back("flushSaveDataRequest()");
        }
        lines.push_back("loadSaveDataThumbnailListRequest");
        lines.push_back("getSaveDataThumbnailPairList");
        if (withSystem) {
            lines.push_back("saveSystemSaveDataRequest");
            if (flush) {
                lines.push_back("flushSaveDataRequest()");
            }
        }
        return lines;
    }
    // The record the database lists for `context` once the manager is idle
    // (its list is refreshed after every save).
    static std::optional<fw::db::ThumbnailInfo> record(std::int32_t context)
    {
        EXPECT_TRUE(settle());
        for (const auto& [number, info] : fw::db::Database::getInstance()->getSaveDataThumbnailPairList()) {
            if (number == context && info != nullptr) {
                fw::db::ThumbnailInfo copy = *info;
                copy.pixels = nullptr;
                copy.pixelLength = 0;
                return copy;
            }
        }
        return std::nullopt;
    }

private:
    std::optional<TempDir> dir_;
};

} // namespace dravel::test
