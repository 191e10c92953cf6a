// The view service as a monitor of a GUI manager's menus.
#include <gtest/gtest.h>

#include "dravel/fw/view/ViewSystem.h"
#include "orlet/OlDwResource.h"
#include "tvn/gui/GuiMenu.h"

namespace dravel::fw::view {
namespace {

TEST(ViewService, KeepsTheLoadedMenusOnce)
{
    System& views = System::create();
    Service& service = views.createService("dravel", "");
    orlet::dw::OlRefPtr<tvn::gui::GuiMenu> title(new tvn::gui::GuiMenu(orlet::OlQID("title")));
    orlet::dw::OlRefPtr<tvn::gui::GuiMenu> config(new tvn::gui::GuiMenu(orlet::OlQID("config")));

    service.onMenuLoaded(title.get());
    service.onMenuLoaded(config.get());
    service.onMenuLoaded(title.get());
    EXPECT_EQ(service.menus(), (std::vector<tvn::gui::GuiMenu*>{title.get(), config.get()}));

    service.onMenuUnloaded(title.get());
    service.onMenuUnloaded(title.get());
    EXPECT_EQ(service.menus(), std::vector<tvn::gui::GuiMenu*>{config.get()});

    // A GUI manager holds it weakly: the system's shared ownership backs that.
    std::weak_ptr<tvn::gui::IGuiMonitor> watched = service.weak_from_this();
    EXPECT_FALSE(watched.expired());
    System::destroy();
    EXPECT_TRUE(watched.expired());
}

} // namespace
} // namespace dravel::fw::view
