#pragma once
// The GUI objects a dvtool command makes and ends as the GUI system would:
// the global node factory, and a manager set up on a GUI root.
#include <memory>
#include <string>

#include "tvn/gui/GuiManager.h"
#include "../../tvngui/src/node/GuiNodeFactory.h"

namespace dvtool {

// The node factory for the command's run; it outlives the manager.
struct GuiNodeFactoryScope {
    GuiNodeFactoryScope() { tvn::gui::GuiNodeFactory::createInstance(); }
    ~GuiNodeFactoryScope() { tvn::gui::GuiNodeFactory::releaseInstance(); }
    GuiNodeFactoryScope(const GuiNodeFactoryScope&) = delete;
    GuiNodeFactoryScope& operator=(const GuiNodeFactoryScope&) = delete;
};

// terminate ends the manager and deletes it.
struct GuiManagerTerminate {
    void operator()(tvn::gui::GuiManager* manager) const { manager->terminate(); }
};
using GuiManagerPtr = std::unique_ptr<tvn::gui::GuiManager, GuiManagerTerminate>;

// A manager initialised on the GUI root `root`.
inline GuiManagerPtr makeRootedGuiManager(const std::string& root)
{
    GuiManagerPtr manager(new tvn::gui::GuiManager());
    manager->initialize(0);
    manager->setRootPath(root, "");
    return manager;
}

} // namespace dvtool
