// GuiManager: loading menus and layers into its lists and unloading a menu
// with everything the lists and the loader's cache hold of it.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "GuiManager_local.h"
#include "orlet/OlLogger.h"
#include "../file/GuiFileAccess.h"
#include "../menu/GuiMenuLoader.h"
#include "../node/GuiNodeFactory.h"
#include "../texture/GuiTextureManager.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/IGuiBehavior.h"
#include "tvn/gui/IGuiMonitor.h"

namespace tvn::gui {
namespace {

// Paths of the loader's cache are formatted into buffers of this size.
constexpr std::size_t kPathBufferSize = 512;

// A menu may have a layer name for one orientation only. unloadMenu uses this to keep the missing
// name from matching unnamed entries.
bool isEmptyId(const orlet::OlQID& id)
{
    return id == orlet::OlQID();
}

} // namespace

// The shared tail of the menu loads. The behaviour is told last, when the menu is adopted,
// prepared and marked as loaded, so its callback can work with a finished menu. The same pointer
// comes back so that callers can return it directly.
GuiMenu* GuiManager::Local::adoptLoadedMenu(GuiMenu* menu, bool loadOnly)
{
    adoptMenu(menu);
    menu->prepare(loadOnly);
    menu->setLoaded(true);
    if (behavior_ != nullptr) {
        behavior_->onLoadedMenu(menu);
    }
    return menu;
}

GuiMenu* GuiManager::loadMenu(const std::string& name)
{
    orlet::OlLogger::debug("[tvngui] loadMenu %s", name.c_str());
    GuiMenu* menu = menuLoader_->loadMenuFile(name, false);
    if (menu == nullptr) {
        return nullptr;
    }
    local_->adoptLoadedMenu(menu, false);
    // Of the loads in this file, only this one tells the monitors; loadMenuOnly, loadResidentMenu
    // and loadLayer reach the behaviour alone.
    tellMonitors([menu](IGuiMonitor& monitor) { monitor.onMenuLoaded(menu); });
    return menu;
}

GuiMenu* GuiManager::loadMenuOnly(const std::string& name)
{
    orlet::OlLogger::debug("[tvngui] loadMenuOnly %s", name.c_str());
    GuiMenu* menu = menuLoader_->loadMenuFile(name, false);
    return menu != nullptr ? local_->adoptLoadedMenu(menu, true) : nullptr;
}

GuiMenu* GuiManager::loadResidentMenu(const std::string& name)
{
    orlet::OlLogger::debug("[tvngui] loadResidentMenu %s", name.c_str());
    GuiMenu* menu = menuLoader_->loadMenuFile(name, true);
    // The true asks the loader for a resident menu; the rest of the path equals loadMenu without
    // the monitors.
    return menu != nullptr ? local_->adoptLoadedMenu(menu, false) : nullptr;
}

GuiMenu* GuiManager::loadLayer(const orlet::OlQID& name, const std::string& path)
{
    if (!settings_.layerLoading) {
        return nullptr;
    }

    // The path relative to the layer folder, whichever separator it uses.
    std::string relative = path;
    if (relative.find(rootPath_) != std::string::npos) {
        relative.erase(0, rootPath_.size());
    }
    for (const char* separator : {"/", "\\"}) {
        const std::string marker = local_->layerFolderName_ + separator;
        // The last occurrence counts, and all up to and including it is cut. With a layer folder
        // named "layer", "data/layer/a/b.gut" becomes "a/b.gut", which is split below into folder
        // "a" and file "b.gut".
        const std::size_t at = relative.rfind(marker);
        if (at != std::string::npos) {
            relative.erase(0, at + marker.size());
            break;
        }
    }

    // normalizePath works in place on a terminated character array, so the path goes through a
    // writable copy with its own terminator.
    std::vector<char> buffer(relative.begin(), relative.end());
    buffer.push_back('\0');
    GuiFileAccess::normalizePath(buffer.data());
    const std::string normalized(buffer.data());
    const std::size_t slash = normalized.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : normalized.substr(0, slash);
    const std::string file = slash == std::string::npos ? normalized : normalized.substr(slash + 1);

    // Puts the layer into layers_, or finds it there, before the menu below creates its section
    // with the same file and folder.
    loadLayerFile(file, folder, false);

    GuiNodeFactory* factory = GuiNodeFactory::getInstance();
    GuiMenu* menu = factory != nullptr ? factory->createMenu(name) : nullptr;
    if (menu == nullptr) {
        return nullptr;
    }
    menu->setManager(this);
    // The last argument is 1 for orientation 1 and 0 for every other value.
    menu->createSection(file.c_str(), folder.c_str(), geometry_.orientation == 1 ? 1 : 0);
    return local_->adoptLoadedMenu(menu, false);
}

GuiWidget* GuiManager::loadLayerFile(const std::string& name, const std::string& folder, bool loadOnly)
{
    orlet::OlLogger::debug("[tvngui] <load layer(%s)>", name.c_str());
    // Layers are told apart by this id alone, made from the file name without its extension. The
    // folder takes no part, so a second request for the same name returns the layer already
    // loaded.
    const orlet::OlQID id = makeLayerQID(name.c_str());
    for (const auto& layer : local_->layers_) {
        if (layer->getName() == id) {
            return layer.get();
        }
    }
    GuiWidget* layer = menuLoader_->loadWidgetFile(name, folder, loadOnly);
    if (layer != nullptr) {
        // layers_ takes ownership here; the raw pointer returned below is only borrowed and ends
        // with the layer's removal in unloadMenu.
        local_->layers_.emplace_back(layer);
    }
    return layer;
}

void GuiManager::unloadMenu(const orlet::OlQID& name)
{
    // No texture of the menu may still be decoding when its assets go.
    textureManager_->waitForLoaders();

    // A copy: the caller's name may live in the menu that is released below.
    const orlet::OlQID id = name;
    GuiMenu* menu = findMenu(id);
    if (menu == nullptr) {
        return;
    }
    menu->setLoaded(false);
    orlet::OlLogger::debug("[tvngui] unloadMenu %s", id.c_str());
    // Transitions of the menu are cancelled while it still exists, before anything of it is
    // released.
    transitionManager_->cancelForMenu(id);
    menu->releaseImageAssets();

    // Copies, because the names are needed for the layers and the cached documents after the menu
    // itself has been erased.
    const orlet::OlQID layerNames[2] = {menu->getLandscapeLayerName(), menu->getPortraitLayerName()};
    std::erase(local_->residentMenuNames_, id);
    for (const orlet::OlQID& layerName : layerNames) {
        if (!isEmptyId(layerName)) {
            std::erase(local_->residentLayerNames_, layerName);
        }
    }

    for (MenuArray* array :
         {&local_->activeMenus_, &local_->deactiveQueue_, &local_->keepQueue_, &local_->activeQueue_}) {
        // Runs backwards so that removing entry i moves only entries already checked. The arrays
        // hold plain pointers, so they must be emptied of the menu before menus_ destroys it.
        for (std::int32_t i = array->count - 1; i >= 0; --i) {
            if (array->entries[static_cast<std::size_t>(i)]->getName() == id) {
                array->removeAt(i);
            }
        }
    }

    for (std::size_t i = 0; i < local_->menus_.size();) {
        if (local_->menus_[i]->getName() == id) {
            // The monitors get the menu itself, so they must be told before the erase. The index
            // stays put afterwards because the next menu moves into its place: with matches at 2
            // and 3, the second is found at 2 again.
            tellMonitorsUnloaded(local_->menus_[i].get());
            local_->menus_.erase(local_->menus_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    std::erase_if(local_->layers_, [&](const auto& layer) {
        const orlet::OlQID& layerName = layer->getName();
        // Without the test for an empty id, a menu lacking one of its two layers would take every
        // unnamed layer with it.
        return !isEmptyId(layerName) && (layerName == layerNames[0] || layerName == layerNames[1]);
    });

    // A later load of the same name reads its files again.
    char path[kPathBufferSize];
    // With root "data" and id "title" the two paths are "data/frame/title.xml" and
    // "data/frame_atlas/title.xml". They have to be spelled as the loader's cache knows them, or
    // the old document stays.
    std::snprintf(path, sizeof(path), "%s/frame/%s%s", rootPath_.c_str(), id.c_str(), ".xml");
    menuLoader_->unloadDocument(path);
    std::snprintf(path, sizeof(path), "%s/frame_atlas/%s%s", rootPath_.c_str(), id.c_str(), ".xml");
    menuLoader_->unloadDocument(path);
    for (const orlet::OlQID& layerName : layerNames) {
        if (!isEmptyId(layerName)) {
            std::snprintf(path, sizeof(path), "%s/%s/%s%s", rootPath_.c_str(), local_->layerFolderName_.c_str(),
                          layerName.c_str(), ".gut");
            menuLoader_->unloadDocument(path);
        }
    }

    if (local_->behavior_ != nullptr) {
        // Only the id is passed, since the menu is already gone at this point.
        local_->behavior_->onUnloadedMenu(id);
    }
}

} // namespace tvn::gui
