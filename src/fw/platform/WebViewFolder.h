#pragma once
// The folder the web view keeps its user data in, handed over by the
// application environment. Stand-in: the web view plugs in here and reads it;
// until then the folder is only kept.
#include <string>
#include <string_view>

namespace dravel::fw::platform {

// The web view creates its user-data folder below this folder; at most 511
// characters are kept.
void setWebViewDataFolder(std::string_view folder);
std::string webViewDataFolder();

} // namespace dravel::fw::platform
