#pragma once
// The game statics and the position record that saves carry, as far as the
// `Kag` module reads and writes them.
//
// Stand-in: the game frames' statics plug in here. Until they exist the
// record is this plain struct, which the story frame (or a test) fills.
#include <cstdint>
#include <string>

namespace mirel::app::krkrz {

// Where the story stands, as a save's thumbnail shows it.
struct ThumbnailRouteInfo {
    std::string scenarioName;
    std::string title;
    std::string currentText;
    std::int32_t route = -1;
    std::int32_t day = 0;
    std::int32_t index = 0;

    bool operator==(const ThumbnailRouteInfo&) const = default;
};

struct GameStatics {
    // How the story was entered; `Kag::checkPlayMode` tests it.
    std::int32_t entryMode = 0;
    std::int32_t subIndex = 0;
    std::string quickSaveFile;
    std::int32_t quickSavePage = -1;
    ThumbnailRouteInfo lastRouteInfo;
    // Set when `lastRouteInfo` changed since the save list last looked.
    std::uint8_t routeInfoChanged = 0;
    std::uint8_t lastEpisodeSeen = 0;
    // 0: the date title offers no save warning.
    std::uint8_t saveWarning = 0;

    // The one record; `reset` gives the start values.
    static GameStatics& instance();
    void reset() { *this = GameStatics(); }
};

} // namespace mirel::app::krkrz
