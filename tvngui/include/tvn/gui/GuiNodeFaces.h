#pragma once
// The typed faces of the node types built so far: the pointers game code
// receives from the tag searches and reaches the node behind through
// getNode. Each shares the GuiInterface virtual base with its node.
//
// Stand-in: each type's public operations plug in here with the type's own
// layer (collision areas with touch input, widget nodes with their drawing,
// the components with theirs); until then a face only names its node.
#include "tvn/gui/GuiInterface.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiComponent.h"
#include "tvn/gui/IGuiInputTextComponent.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiWidgetNode.h"

namespace tvn::gui {

class IGuiCollisionNode : public virtual GuiInterface {};
class IGuiDialogComponent : public virtual GuiInterface {};

} // namespace tvn::gui
