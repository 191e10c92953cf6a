#pragma once
// The folder below which the web view keeps its data ("webview/"), set once
// by the application's environment at start-up (the per-user data folder in
// install mode). Empty means the executable's folder.
#include <string>
#include <string_view>

namespace tvn::gui {

// UTF-8. A folder of more than 511 characters, or not valid UTF-8, is refused
// with a log line and the folder kept before stays.
void setWebViewBaseFolder(std::string_view folder);
std::string webViewBaseFolder();

} // namespace tvn::gui
