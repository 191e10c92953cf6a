#pragma once
// What the host hands to the GUI framework and the screen-effect manager.
// Stand-ins: the GUI framework work (screen offset, web view) and the engine
// effects work (draw offset) replace these bodies; until then they keep the
// values they are given, which nothing draws with yet.
#include <string>
#include <string_view>

namespace dravel::fw::platform {

struct ScreenOffset {
    int x = 0;
    int y = 0;
};

// The screen-effect manager's current draw offset; (0, 0) without effects.
ScreenOffset screenEffectDrawOffset();

class GuiSystem {
public:
    // Every GUI manager adds this to its draw viewport origin.
    static void setScreenOffset(int x, int y);
    static ScreenOffset screenOffset();
};

// The web view creates its user-data folder below this folder; at most 511
// characters are kept.
void setWebViewDataFolder(std::string_view folder);
std::string webViewDataFolder();

} // namespace dravel::fw::platform
