#include "tvn/gui/GuiCollisionList.h"

#include "../manager/GuiTeardownLog.h"
#include "orlet/OlLogger.h"

namespace tvn::gui {

GuiCollisionList::~GuiCollisionList()
{
    noteTeardown(kind_ == Kind::System ? "GuiCollisionList(system)" : "GuiCollisionList(user)");
}

void GuiCollisionList::dumpCount() const
{
    orlet::OlLogger::info("collision count %d", static_cast<int>(frameNodes_.size()));
}

} // namespace tvn::gui
