#pragma once
// What the nodes tell the draw audit (tvn/gui/GuiSystem.h); each does nothing while it is off.
#include <string>

#include "tvn/gui/GuiSystem.h"

namespace tvn::gui {

class GuiNode;

namespace DrawAudit {

// The text node draws glyphs of `textWidth` x `textHeight` in a box of `boxWidth` x `boxHeight`: reported
// when they pass it by more than a pixel's rounding.
void checkText(const GuiNode& node, const std::string& text, float textWidth, float textHeight, float boxWidth,
               float boxHeight);
void reportEmptyLabel(const GuiNode& button);
// A node going away: its address may come again for another node.
void forget(const GuiNode& node);

} // namespace DrawAudit
} // namespace tvn::gui
