#pragma once
// What the host hands to the web view and reads of the screen-effect manager.
// Stand-ins: the web view work and the engine effects work (draw offset)
// replace these bodies; until then they keep the values they are given, which
// nothing uses yet.
#include <string>
#include <string_view>

namespace dravel::fw::platform {

struct ScreenOffset {
    int x = 0;
    int y = 0;
};

// The screen-effect manager's current draw offset; (0, 0) without effects.
ScreenOffset screenEffectDrawOffset();

// The web view creates its user-data folder below this folder; at most 511
// characters are kept.
void setWebViewDataFolder(std::string_view folder);
std::string webViewDataFolder();

} // namespace dravel::fw::platform
