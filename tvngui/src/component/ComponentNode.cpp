#include "tvn/gui/ComponentNode.h"

#include <cstring>

#include "orlet/OlLogger.h"
#include "tvn/gui/ComponentNodeFactory.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/TextNode.h"

namespace tvn::gui {
namespace {

// Children are made recursively while a layout is read; a binary layout
// can nest without bound, so deeper levels are left out.
constexpr int kMaxComponentNesting = 64;
// Components load on the GUI thread only.
int componentNesting = 0;

struct ComponentNestingLevel {
    ComponentNestingLevel() { ++componentNesting; }
    ~ComponentNestingLevel() { --componentNesting; }
    ComponentNestingLevel(const ComponentNestingLevel&) = delete;
    ComponentNestingLevel& operator=(const ComponentNestingLevel&) = delete;
};

// The element's "xsi:type", or else its own name.
const char* componentChildType(const GutElement& element)
{
    for (const GutAttribute* a = element.getAttributes(); a != nullptr; a = a->getNext()) {
        if (std::strcmp(a->getName(), "xsi:type") == 0) {
            return a->getValue();
        }
    }
    return element.getName();
}

} // namespace

const GutElement* ComponentNode::loadLayout(const GutElement& element)
{
    const GutElement* stop = GuiNode::loadLayout(element);
    GuiWidget* owner = getOwner();
    const GutElement* children = element.findChild(gutKey("Children"));
    if (owner == nullptr || owner->getManager() == nullptr || children == nullptr) {
        return stop;
    }
    if (componentNesting >= kMaxComponentNesting) {
        orlet::OlLogger::warn("[tvngui] component children nested deeper than %d are left out", kMaxComponentNesting);
        return stop;
    }
    const ComponentNestingLevel level;
    ComponentNodeFactory* factory = owner->getManager()->getComponentFactory();
    for (const GutElement* child = children->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        const char* type = componentChildType(*child);
        GuiNode* node = nullptr;
        if (gutKey(type) == gutKey("TextNode")) {
            node = new TextNode(owner, this);
            node->loadLayout(*child);
        } else if (factory != nullptr) {
            node = factory->generateElement(type, *child, owner, this);
        }
        appendChild(node, false);
    }
    return stop;
}

GuiNode* ComponentNode::clone(GuiNode* parent) const
{
    auto* copy = new ComponentNode(getOwner(), parent);
    copy->copyFrom(*this);
    return copy;
}

} // namespace tvn::gui
