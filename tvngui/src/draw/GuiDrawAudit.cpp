#include "GuiDrawAudit.h"

#include <algorithm>
#include <set>
#include <utility>

#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"

namespace tvn::gui::DrawAudit {
namespace {

// A line's height holds the font's leading above and below its glyphs, about a sixth of it: a line that
// passes a box by no more keeps its glyphs inside.
constexpr float kLeadingShare = 1.0f / 6.0f;

struct State {
    Sink sink;
    std::set<const GuiNode*> reported;
};

State& state()
{
    static State audit;
    return audit;
}

std::string pathOf(const GuiNode& node)
{
    std::string path = node.getName().c_str();
    for (const GuiNode* parent = node.getParent(); parent != nullptr; parent = parent->getParent()) {
        const char* name = parent->getName().c_str();
        if (name[0] != '\0') {
            path = std::string(name) + "/" + path;
        }
    }
    if (const GuiMenu* menu = node.getMenu()) {
        path = std::string(menu->getName().c_str()) + ":" + path;
    }
    return path;
}

void report(const GuiNode& node, Finding finding)
{
    State& audit = state();
    if (!audit.reported.insert(&node).second) {
        return;
    }
    finding.path = pathOf(node);
    audit.sink(finding);
}

} // namespace

void setSink(Sink sink)
{
    state().sink = std::move(sink);
    state().reported.clear();
}

bool enabled()
{
    return static_cast<bool>(state().sink);
}

void checkText(const GuiNode& node, const std::string& text, float textWidth, float textHeight, float boxWidth,
               float boxHeight, float drawnPixel)
{
    // Glyph advances are rounded to whole pixels at the size a text is drawn: a drawn pixel past the box is
    // that rounding, not the text.
    const float widthRoom = std::max(1.0f, drawnPixel);
    const float heightRoom = std::max(widthRoom, textHeight * kLeadingShare);
    if (!enabled() || (textWidth <= boxWidth + widthRoom && textHeight <= boxHeight + heightRoom)) {
        return;
    }
    Finding finding;
    finding.kind = Finding::Kind::TextOutsideBox;
    finding.textWidth = textWidth;
    finding.textHeight = textHeight;
    finding.boxWidth = boxWidth;
    finding.boxHeight = boxHeight;
    finding.text = text;
    report(node, std::move(finding));
}

void reportEmptyLabel(const GuiNode& button)
{
    if (!enabled()) {
        return;
    }
    Finding finding;
    finding.kind = Finding::Kind::EmptyButtonLabel;
    report(button, std::move(finding));
}

void forget(const GuiNode& node)
{
    if (enabled()) {
        state().reported.erase(&node);
    }
}

} // namespace tvn::gui::DrawAudit
