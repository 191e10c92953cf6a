#pragma once
// What the engine's system menus need of the frame that runs them: the
// headless switch, the view service that shows the dialog views, the system
// GUI manager and the system-dialog input lock. The root frame installs
// itself with MenuApi::setHost; tests install their own.
namespace tvn::gui {
class GuiManager;
} // namespace tvn::gui

namespace dravel::fw::view {
class Service;
} // namespace dravel::fw::view

namespace dravel::fw::menu {

class MenuHost {
public:
    virtual ~MenuHost() = default;

    // While headless no menu shows and every answer reads 0.
    virtual bool isHeadless() const = 0;
    virtual view::Service* viewService() = 0;
    virtual tvn::gui::GuiManager* systemGuiManager() = 0;
    // The lock a shown dialog holds: the open-dialog count raised, pad
    // vibration stopped, held input cleared, the "system dialog shown" state
    // flag set and only the system GUI manager receiving input. Releasing
    // undoes it (the count never below 0).
    virtual void lockDialogInput() = 0;
    virtual void unlockDialogInput() = 0;
    // While set the system GUI manager consumes all input of the frame.
    virtual void setSwallowInput(bool on) = 0;
};

} // namespace dravel::fw::menu
