#pragma once
// What the nodes tell the draw audit (tvn/gui/GuiSystem.h); each does nothing while it is off.
#include <string>

#include "tvn/gui/GuiSystem.h"

namespace tvn::gui {

class GuiNode;

namespace DrawAudit {

// The text node lays out glyphs of `textWidth` x `textHeight` in a box of `boxWidth` x `boxHeight`, a drawn
// pixel being `drawnPixel` of its units: reported when they pass it by more than a drawn pixel's rounding
// across or the line's leading down.
void checkText(const GuiNode& node, const std::string& text, float textWidth, float textHeight, float boxWidth,
               float boxHeight, float drawnPixel);
void reportEmptyLabel(const GuiNode& button);
// A node going away: its address may come again for another node.
void forget(const GuiNode& node);

} // namespace DrawAudit
} // namespace tvn::gui
