#pragma once
// One resident table written from its text (header line and rows), sealed
// into a fresh data folder, loaded into a ResidentEpk and installed as the
// global instance for one test; the data directory is put back afterwards.
#include <cstdint>
#include <string>
#include <string_view>

#include "../../../fw/db/EpkTestSupport.h"
#include "TempDir.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/gamedata/ResidentEpk.h"

namespace dravel::test::resident {

class InstalledTable {
public:
    // `name` is the table's file name without ".epk", e.g. "uiconst".
    template <class Pack>
    InstalledTable(std::string_view name, Pack mirel::app::gamedata::ResidentEpkPacks::*pack, std::string_view lines)
        : previousDirectory_(fw::util::EnginePaths::dataDirectory())
    {
        const std::string fileName = std::string(name) + ".epk";
        dir_.write("data/root/data/epk/" + fileName, sealEpk(fileName, epkText(lines)));
        fw::util::EnginePaths::setDataDirectory(dir_.path().generic_string());
        loadResult_ = resident_.loadEpk(std::string(name), resident_.packs().*pack, {});
        mirel::app::gamedata::ResidentEpk::setInstance(&resident_);
    }

    ~InstalledTable()
    {
        mirel::app::gamedata::ResidentEpk::setInstance(nullptr);
        if (previousDirectory_.empty()) {
            fw::util::EnginePaths::clearDataDirectory();
        } else {
            fw::util::EnginePaths::setDataDirectory(previousDirectory_);
        }
    }

    // One more table of the same folder, into the same instance.
    template <class Pack>
    void add(std::string_view name, Pack mirel::app::gamedata::ResidentEpkPacks::*pack, std::string_view lines)
    {
        const std::string fileName = std::string(name) + ".epk";
        dir_.write("data/root/data/epk/" + fileName, sealEpk(fileName, epkText(lines)));
        const std::int32_t result = resident_.loadEpk(std::string(name), resident_.packs().*pack, {});
        if (result != mirel::app::gamedata::ResidentEpk::kLoaded) {
            loadResult_ = result;
        }
    }

    InstalledTable(const InstalledTable&) = delete;
    InstalledTable& operator=(const InstalledTable&) = delete;

    bool loaded() const { return loadResult_ == mirel::app::gamedata::ResidentEpk::kLoaded; }

private:
    TempDir dir_;
    std::string previousDirectory_;
    mirel::app::gamedata::ResidentEpk resident_;
    std::int32_t loadResult_ = 0;
};

} // namespace dravel::test::resident
