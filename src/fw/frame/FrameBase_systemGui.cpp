// The engine sub-frames' system GUI: the root frame's GUI manager set up for
// their layouts under the data directory, and the layouts a frame loaded,
// listed so that it unloads them again when it ends.
#include "dravel/fw/frame/FrameBase.h"

#include <cstdlib>
#include <string>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/view/Service.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"

namespace dravel::fw::frame {
namespace {

MainFrame* rootFrameOf(FrameBase& frame)
{
    FrameBase* root = &frame;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    return dynamic_cast<MainFrame*>(root);
}

tvn::gui::GuiManager* systemGuiOf(FrameBase& frame)
{
    MainFrame* root = rootFrameOf(frame);
    return root != nullptr ? root->systemGuiManager() : nullptr;
}

} // namespace

void FrameBase::setupSystemGui()
{
    MainFrame* root = rootFrameOf(*this);
    tvn::gui::GuiManager* manager = root != nullptr ? root->systemGuiManager() : nullptr;
    if (manager == nullptr) {
        return;
    }
    manager->setHashLongNames(true);
    savedGuiValue_ = manager->getStoredInt();
    manager->setStoredInt(0);
    // The view service shows the system layouts, so they are laid out for
    // its viewport; the service works on this same manager when there is one.
    const view::Service* views = root->viewService();
    const tvn::gui::IGuiManager* shown = views != nullptr && views->guiManager() != nullptr
                                             ? views->guiManager()
                                             : static_cast<const tvn::gui::IGuiManager*>(manager);
    const tvn::gui::GuiViewportRect viewport = shown->getViewportRect();
    manager->setup(root->dataDirectory() + "/.dravel/gui", std::abs(viewport.right - viewport.left),
                   std::abs(viewport.bottom - viewport.top));
}

void FrameBase::loadMenus(const char* const* names, int count)
{
    tvn::gui::GuiManager* manager = systemGuiOf(*this);
    if (manager == nullptr || names == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (tvn::gui::GuiMenu* menu = manager->loadMenu(std::string(names[i]) + ".xml")) {
            loadedMenus_.emplace_back(menu);
        }
    }
}

void FrameBase::unloadMenus()
{
    tvn::gui::GuiManager* manager = systemGuiOf(*this);
    if (manager == nullptr) {
        return;
    }
    for (auto menu = loadedMenus_.rbegin(); menu != loadedMenus_.rend(); ++menu) {
        manager->unloadMenu((*menu)->getName());
    }
    loadedMenus_.clear();
}

} // namespace dravel::fw::frame
