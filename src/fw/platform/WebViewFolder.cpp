/*
 * Keeps a process-wide copy of the web view's folder, cut to 511 characters, and returns it by
 * value.
 */
#include "fw/platform/WebViewFolder.h"

namespace dravel::fw::platform {
namespace {

constexpr size_t kWebViewFolderMax = 511;

std::string g_webViewFolder;

} // namespace

void setWebViewDataFolder(std::string_view folder)
{
    g_webViewFolder.assign(folder.substr(0, kWebViewFolderMax));
}

std::string webViewDataFolder()
{
    return g_webViewFolder;
}

} // namespace dravel::fw::platform
