// The root frame as the engine system menus' host: the dialog input lock and
// the routing of GUI input to the system GUI manager while menus need it.
#include <algorithm>

#include "fw/frame/MainFrame_local.h"
#include "tvn/gui/GuiSystem.h"

namespace dravel::fw::frame {
namespace {

// Bit 0 of the state flags: a system dialog is shown.
constexpr unsigned kSystemDialogShown = 1u;

} // namespace

void MainFrameLocal::DialogHost::lockDialogInput()
{
    ++openDialogs;
    frame.marksHost_.stopVibration();
    frame.resetInput();
    frame.setStateFlags(kSystemDialogShown, true);
    routeGuiInput();
}

void MainFrameLocal::DialogHost::unlockDialogInput()
{
    openDialogs = std::max(openDialogs - 1, 0);
    frame.setStateFlags(kSystemDialogShown, false);
    routeGuiInput();
}

void MainFrameLocal::DialogHost::setSwallowInput(bool on)
{
    swallowing = on;
    routeGuiInput();
}

void MainFrameLocal::DialogHost::routeGuiInput()
{
    if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
        const bool systemOnly = (openDialogs > 0 || swallowing) && frame.guiRoot_ != nullptr;
        gui->setActiveManager(systemOnly ? frame.guiRoot_ : nullptr);
    }
}

} // namespace dravel::fw::frame
