#pragma once
// The GUI behaviour every engine sub-frame that shows system dialogs installs
// while it runs (standby, application, GE test, pad configuration): a layout
// the GUI manager has loaded goes to the engine menu API, which keeps it in
// its kind's slot and gives it its drawing priority.
#include "tvn/gui/IGuiBehavior.h"

namespace dravel::fw::frame {

class SystemDialogBehavior : public tvn::gui::IGuiBehavior {
public:
    void onLoadedMenu(tvn::gui::GuiMenu* menu) override;
};

} // namespace dravel::fw::frame
