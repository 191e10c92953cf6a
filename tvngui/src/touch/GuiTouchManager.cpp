#include "tvn/gui/GuiTouchManager.h"

#include "../manager/GuiTeardownLog.h"

namespace tvn::gui {

GuiTouchManager::GuiTouchManager(GuiManager& /*manager*/) {}

GuiTouchManager::~GuiTouchManager()
{
    noteTeardown("GuiTouchManager");
}

} // namespace tvn::gui
