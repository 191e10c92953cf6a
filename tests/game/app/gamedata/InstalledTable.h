#pragma once
// Resident tables for a test (InstalledTables; one alone: InstalledTable).
#include <cstdint>
#include <string>
#include <string_view>

#include "../../../fw/db/EpkTestSupport.h"
#include "TempDir.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/gamedata/ResidentEpk.h"

namespace dravel::test::resident {

// Tables written from their texts (header line and rows), sealed into one
// fresh data folder, loaded into one ResidentEpk and installed as the global
// instance for one test; the data directory is put back afterwards.
class InstalledTables {
public:
    InstalledTables() : previousDirectory_(fw::util::EnginePaths::dataDirectory())
    {
        fw::util::EnginePaths::setDataDirectory(dir_.path().generic_string());
        mirel::app::gamedata::ResidentEpk::setInstance(&resident_);
    }

    ~InstalledTables()
    {
        mirel::app::gamedata::ResidentEpk::setInstance(nullptr);
        if (previousDirectory_.empty()) {
            fw::util::EnginePaths::clearDataDirectory();
        } else {
            fw::util::EnginePaths::setDataDirectory(previousDirectory_);
        }
    }

    InstalledTables(const InstalledTables&) = delete;
    InstalledTables& operator=(const InstalledTables&) = delete;

    // `name` is the table's file name without ".epk", e.g. "uiconst".
    template <class Pack>
    void add(std::string_view name, Pack mirel::app::gamedata::ResidentEpkPacks::*pack, std::string_view lines)
    {
        const std::string fileName = std::string(name) + ".epk";
        dir_.write("data/root/data/epk/" + fileName, sealEpk(fileName, epkText(lines)));
        const std::int32_t result = resident_.loadEpk(std::string(name), resident_.packs().*pack, {});
        allLoaded_ = allLoaded_ && result == mirel::app::gamedata::ResidentEpk::kLoaded;
    }

    // Every table added so far loaded.
    bool loaded() const { return allLoaded_; }

private:
    TempDir dir_;
    std::string previousDirectory_;
    mirel::app::gamedata::ResidentEpk resident_;
    bool allLoaded_ = true;
};

// One such table, to which more can be added.
class InstalledTable {
public:
    template <class Pack>
    InstalledTable(std::string_view name, Pack mirel::app::gamedata::ResidentEpkPacks::*pack, std::string_view lines)
    {
        tables_.add(name, pack, lines);
    }

    // One more table of the same folder, into the same instance.
    template <class Pack>
    void add(std::string_view name, Pack mirel::app::gamedata::ResidentEpkPacks::*pack, std::string_view lines)
    {
        tables_.add(name, pack, lines);
    }

    bool loaded() const { return tables_.loaded(); }

private:
    InstalledTables tables_;
};

} // namespace dravel::test::resident
