#pragma once
// A sealed UICONST table installed as the resident one for a scope: the data
// directory is set to the folder holding it, the table is loaded (and the
// folder's UISTRING table on request), and at the end the data directory and
// the language are put back.
#include <cstdint>
#include <string>

#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/ResidentEpk.h"

namespace dravel::test {

class InstalledUiconst {
public:
    explicit InstalledUiconst(const std::string& dataDirectory)
        : previousDirectory_(fw::util::EnginePaths::dataDirectory()), previousLanguage_(fw::getLanguage())
    {
        fw::util::EnginePaths::setDataDirectory(dataDirectory);
        loadResult_ = resident_.loadEpk("uiconst", resident_.packs().uiconst, {});
        mirel::app::gamedata::ResidentEpk::setInstance(&resident_);
    }
    ~InstalledUiconst()
    {
        mirel::app::gamedata::ResidentEpk::setInstance(nullptr);
        if (previousDirectory_.empty()) {
            fw::util::EnginePaths::clearDataDirectory();
        } else {
            fw::util::EnginePaths::setDataDirectory(previousDirectory_);
        }
        fw::setLanguage(previousLanguage_);
    }
    InstalledUiconst(const InstalledUiconst&) = delete;
    InstalledUiconst& operator=(const InstalledUiconst&) = delete;

    std::int32_t loadResult() const { return loadResult_; }
    // The UISTRING table of the same folder; ResidentEpk's load result.
    std::int32_t loadUistring() { return resident_.loadEpk("uistring", resident_.packs().uistring, {}); }

private:
    std::string previousDirectory_;
    std::int32_t previousLanguage_;
    mirel::app::gamedata::ResidentEpk resident_;
    std::int32_t loadResult_ = 0;
};

} // namespace dravel::test
