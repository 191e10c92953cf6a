// The movie subtitle menu: opened with a movie whose cue file has cues for
// the current language, stepped with the movie time, blanked and closed when
// the movie stops.
#include <string>

#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/Language.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::menu {

std::int32_t MenuApi::openSubtitle(std::string_view moviePath)
{
    const std::string path = subtitleCuePath(moviePath);
    if (path.empty()) {
        return 0;
    }
    const auto file = util::FileUtil::readFile(path, 0);
    if (file == nullptr) {
        return 0;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(file->data), static_cast<std::size_t>(file->size));
    auto cues = parseSubtitleCues(bytes, getLanguage());
    if (!cues) {
        orlet::OlLogger::warn("subtitle: no cues for the language in %s\n", path.c_str());
        return 0;
    }
    MenuObject* menu = createMenuObject(MenuObject::kSubtitle);
    menu->cues = std::move(*cues);
    openMenu(menu);
    return menu->id;
}

void MenuApi::updateSubtitle(std::int32_t id, float movieTime)
{
    if (MenuObject* menu = findMenu(id); menu != nullptr && menu->kind == MenuObject::kSubtitle) {
        menu->movieTime = movieTime;
        menu->showSubtitle();
    }
}

void MenuApi::clearSubtitle(std::int32_t id)
{
    if (MenuObject* menu = findMenu(id); menu != nullptr && menu->kind == MenuObject::kSubtitle) {
        menu->clearSubtitle();
        // Left open it would hold the subtitle layout from the next movie.
        menu->closeRequest = true;
    }
}

} // namespace dravel::fw::menu
