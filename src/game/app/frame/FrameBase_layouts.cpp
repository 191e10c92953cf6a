// The frame base's layout helpers: a frame loads its layouts by name and
// unloads all of them when it ends. The layouts belong to the GUI manager;
// the frame only lists what it loaded, in load order.
#include <string>
#include <vector>

#include "game/app/frame/FrameBase.h"
#include "game/app/frame/MainFrame.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiManager.h"

namespace mirel::app::frame {
namespace {

tvn::gui::GuiManager* gameGuiManager()
{
    return MainFrame::instance != nullptr ? MainFrame::instance->guiManager_ : nullptr;
}

} // namespace

void FrameBase::loadMenu(const char* name)
{
    tvn::gui::GuiManager* manager = gameGuiManager();
    if (manager == nullptr || name == nullptr) {
        return;
    }
    // The id keeps 15 characters, so two long names alike in those count
    // as one layout here.
    if (manager->findMenu(orlet::OlQID(name)) != nullptr) {
        return;
    }
    std::string file = name;
    if (file.find('.') == std::string::npos) {
        file += ".xml";
    }
    if (tvn::gui::GuiMenu* menu = manager->loadMenu(file)) {
        loadedMenus_.emplace_back(menu);
    }
}

void FrameBase::unloadMenu(const char* name)
{
    const orlet::OlQID id(name);
    std::erase_if(loadedMenus_,
                  [&id](const orlet::dw::OlRefPtr<tvn::gui::GuiMenu>& menu) { return menu->getName() == id; });
    if (tvn::gui::GuiManager* manager = gameGuiManager()) {
        manager->unloadMenu(id);
    }
}

void FrameBase::unloadMenus()
{
    if (tvn::gui::GuiManager* manager = gameGuiManager()) {
        for (auto it = loadedMenus_.rbegin(); it != loadedMenus_.rend(); ++it) {
            manager->unloadMenu((*it)->getName());
        }
    }
    loadedMenus_.clear();
}

} // namespace mirel::app::frame
