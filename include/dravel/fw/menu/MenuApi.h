#pragma once
// The engine's system dialogs as the root frame's start-up uses them.
//
// Stand-in: the engine dialogs work (dialog colour, string table, menus)
// plugs in here. Until it exists only the dialog colour's configuration path
// is kept and whether it could be read.
#include <string>
#include <string_view>

namespace dravel::fw::menu {

class MenuApi {
public:
    // Reads the system dialog colour from `configPath`; false when the file
    // cannot be read.
    static bool loadDialogColor(std::string_view configPath);
    static const std::string& dialogColorPath();
};

} // namespace dravel::fw::menu
