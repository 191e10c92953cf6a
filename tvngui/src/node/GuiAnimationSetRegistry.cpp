/*
 * Writes the registry's teardown note while its members still exist.
 */
#include "tvn/gui/GuiAnimationSetRegistry.h"

#include "../manager/GuiTeardownLog.h"

namespace tvn::gui {

GuiAnimationSetRegistry::~GuiAnimationSetRegistry()
{
    noteTeardown("GuiAnimationSetRegistry");
}

} // namespace tvn::gui
