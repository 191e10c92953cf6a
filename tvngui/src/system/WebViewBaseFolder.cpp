#include "tvn/gui/WebViewBaseFolder.h"

#include <cstddef>

#include <utf8.h>

#include "orlet/OlLogger.h"

namespace tvn::gui {
namespace {

constexpr std::size_t kMaxCharacters = 511;

std::string g_baseFolder;

} // namespace

void setWebViewBaseFolder(std::string_view folder)
{
    // A cut folder would be another folder: the web view's data would land
    // somewhere nobody chose.
    if (folder.find('\0') != std::string_view::npos || !utf8::is_valid(folder.begin(), folder.end())) {
        orlet::OlLogger::warn("[tvngui] web view: the base folder is not valid UTF-8; it is not used");
        return;
    }
    if (static_cast<std::size_t>(utf8::distance(folder.begin(), folder.end())) > kMaxCharacters) {
        orlet::OlLogger::warn("[tvngui] web view: the base folder is longer than 511 characters; it is not used");
        return;
    }
    g_baseFolder.assign(folder);
}

std::string webViewBaseFolder()
{
    return g_baseFolder;
}

} // namespace tvn::gui
