#pragma once
// The resident tests' data folder: a private copy of the sealed fixture
// folder (all sixteen resident tables, a us copy of "uistring" and the script
// text of the scenarios "abc" and "scenario_b") set as the engine's data
// directory for one test, with the data directory and the language put back
// afterwards.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"
#include "game/app/gamedata/ResidentEpk.h"

namespace dravel::test::resident {

class ResidentDataFolder {
public:
    ResidentDataFolder()
        : previousDirectory_(fw::util::EnginePaths::dataDirectory()), previousLanguage_(fw::getLanguage())
    {
        std::filesystem::copy(DRAVEL_EPK_DATA_DIR, dir_.path(), std::filesystem::copy_options::recursive);
        fw::util::EnginePaths::setDataDirectory(dir_.path().generic_string());
    }

    ~ResidentDataFolder()
    {
        if (previousDirectory_.empty()) {
            fw::util::EnginePaths::clearDataDirectory();
        } else {
            fw::util::EnginePaths::setDataDirectory(previousDirectory_);
        }
        fw::setLanguage(previousLanguage_);
    }

    ResidentDataFolder(const ResidentDataFolder&) = delete;
    ResidentDataFolder& operator=(const ResidentDataFolder&) = delete;

    // "<data path>/root/data/epk/<name>.epk", as the loads build it.
    std::string epkPath(std::string_view name) const
    {
        return dir_.file("data/root/data/epk/" + std::string(name) + ".epk");
    }
    void remove(std::string_view name) const { std::filesystem::remove(epkPath(name)); }
    void write(std::string_view name, std::string_view bytes) const
    {
        dir_.write("data/root/data/epk/" + std::string(name) + ".epk", bytes);
    }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    std::string previousDirectory_;
    std::int32_t previousLanguage_;
};

inline constexpr std::chrono::seconds kBatchTimeout{10};

// Polls LoadEpkAll until it reports the batch done; false when that takes
// longer than kBatchTimeout.
inline bool pollUntilDone(mirel::app::gamedata::ResidentEpk& resident, std::int32_t set)
{
    const auto deadline = std::chrono::steady_clock::now() + kBatchTimeout;
    while (resident.LoadEpkAll(set) != mirel::app::gamedata::ResidentEpk::kBatchDone) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Captured lines equal to `line` (one trailing line feed ignored).
inline int countLines(const CapturingSink& sink, std::string_view line)
{
    int count = 0;
    for (std::string text : sink.texts()) {
        if (!text.empty() && text.back() == '\n') {
            text.pop_back();
        }
        count += text == line ? 1 : 0;
    }
    return count;
}

} // namespace dravel::test::resident
