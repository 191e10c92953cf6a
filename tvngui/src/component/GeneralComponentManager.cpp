#include "tvn/gui/GeneralComponentManager.h"

#include "../manager/GuiTeardownLog.h"

namespace tvn::gui {

GeneralComponentManager::GeneralComponentManager(GuiManager& /*manager*/) {}

GeneralComponentManager::~GeneralComponentManager()
{
    noteTeardown("GeneralComponentManager");
}

} // namespace tvn::gui
