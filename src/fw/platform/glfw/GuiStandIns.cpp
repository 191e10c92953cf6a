/*
 * Keeps a screen offset and a folder path in file-wide variables for later reads, while the
 * screen-effect offset stays a default-constructed value.
 */
#include "dravel/fw/platform/glfw/GuiStandIns.h"

namespace dravel::fw::platform {
namespace {

constexpr size_t kWebViewFolderMax = 511;

ScreenOffset g_guiOffset;
std::string g_webViewFolder;

} // namespace

ScreenOffset screenEffectDrawOffset() { return {}; }

void GuiSystem::setScreenOffset(int x, int y) { g_guiOffset = {x, y}; }

ScreenOffset GuiSystem::screenOffset() { return g_guiOffset; }

void setWebViewDataFolder(std::string_view folder)
{
    // Longer text is cut to 511 bytes.
    g_webViewFolder.assign(folder.substr(0, kWebViewFolderMax));
}

std::string webViewDataFolder() { return g_webViewFolder; }

} // namespace dravel::fw::platform
