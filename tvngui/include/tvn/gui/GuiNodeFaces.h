#pragma once
// The typed faces of the collision node and the dialog component, with the
// headers of the other faces game code receives from the tag searches. Each
// shares the GuiInterface virtual base with its node; these two only name
// their node, whose operations are reached through getNode.
#include "tvn/gui/GuiInterface.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiWidgetNode.h"

namespace tvn::gui {

class IGuiCollisionNode : public virtual GuiInterface {};
class IGuiDialogComponent : public virtual GuiInterface {};

} // namespace tvn::gui
