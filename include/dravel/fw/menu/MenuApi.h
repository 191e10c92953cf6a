#pragma once
// The engine's system dialogs as the root frame's start-up uses them.
//
// Stand-in: the engine dialogs work (dialog colour, string table, menus)
// plugs in here. Until it exists only the dialog colour's configuration path
// is kept and whether it could be read, and a movie's subtitle menu is only
// an id that is open until it is cleared (nothing is shown).
#include <cstdint>
#include <string>
#include <string_view>

namespace dravel::fw::menu {

class MenuApi {
public:
    // Reads the system dialog colour from `configPath`; false when the file
    // cannot be read.
    static bool loadDialogColor(std::string_view configPath);
    static const std::string& dialogColorPath();

    // The subtitle menu of the movie at `moviePath`: its id (> 0), open
    // until cleared; the movie's time is handed to it every frame.
    static std::int64_t openSubtitle(std::string_view moviePath);
    static void setSubtitleTime(std::int64_t id, float seconds);
    static void clearSubtitle(std::int64_t id);
    static bool isSubtitleOpen(std::int64_t id);
};

} // namespace dravel::fw::menu
