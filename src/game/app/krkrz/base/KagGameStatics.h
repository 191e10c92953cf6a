#pragma once
// The game statics (one global record of the game frames, filled by the
// title and the story frame) and the position record that saves carry.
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
    // Set: play modes 0 to 2 start their route's first file, not the
    // prologue.
    std::uint8_t routeStart = 0;
    // The next flow jump announces itself with "string_msg_jump".
    std::uint8_t jumpMessage = 0;

    // The one record; `reset` gives the start values.
    static GameStatics& instance();
    void reset() { *this = GameStatics(); }
};

} // namespace mirel::app::krkrz
