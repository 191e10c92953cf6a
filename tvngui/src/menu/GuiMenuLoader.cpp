#include "tvn/gui/GuiMenuLoader.h"

#include "../manager/GuiTeardownLog.h"

namespace tvn::gui {

GuiMenuLoader::GuiMenuLoader(GuiManager& /*manager*/) {}

GuiMenuLoader::~GuiMenuLoader()
{
    noteTeardown("GuiMenuLoader");
}

} // namespace tvn::gui
