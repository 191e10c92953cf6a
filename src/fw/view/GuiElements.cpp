/*
 * Bridges view code and the GUI's node tree: it turns faces into elements, compares names and
 * lists nodes. The tree listings share one pre-order walk, and the descendant list is the subtree
 * list without its first entry. Null elements lead to null, false or an empty list, so callers can
 * chain these helpers.
 */
#include "GuiElements.h"

#include "tvn/gui/GuiNames.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"
#include "tvn/gui/WidgetNode.h"

namespace dravel::fw::view {
namespace {

void appendTree(tvn::gui::GuiNode* node, std::vector<tvn::gui::IGuiElement*>& out)
{
    // Iterative pre-order: a layout's tree may be deep.
    std::vector<tvn::gui::GuiNode*> pending{node};
    while (!pending.empty()) {
        tvn::gui::GuiNode* at = pending.back();
        pending.pop_back();
        out.push_back(at);
        std::vector<tvn::gui::GuiNode*> children;
        for (tvn::gui::GuiNode* child = at->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
            children.push_back(child);
        }
        // Children are pushed in reverse because the back is popped first. For a root with
        // children A and B the stack becomes B, A, so A and its whole subtree come out before B.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

} // namespace

tvn::gui::IGuiElement* elementOf(tvn::gui::GuiInterface* face)
{
    return face != nullptr ? face->getNode() : nullptr;
}

bool hasElementName(tvn::gui::IGuiElement* element, const std::string& name)
{
    const tvn::gui::GuiNode* node = element != nullptr ? element->getNode() : nullptr;
    // The id is made with the node's own hashing setting; made with the other setting, the same
    // text could yield a different id and fail to match.
    return node != nullptr && node->getName() == tvn::gui::makeQID(name.c_str(), node->isHashLongNames());
}

std::vector<tvn::gui::IGuiElement*> listWidgetRoots(const tvn::gui::GuiWidget& layer)
{
    std::vector<tvn::gui::IGuiElement*> roots;
    for (std::int32_t index = 0; index < layer.getRootCount(); ++index) {
        // Null roots are skipped, so a position in the result need not equal the root index.
        if (tvn::gui::WidgetNode* root = layer.getRoot(index)) {
            roots.push_back(root);
        }
    }
    return roots;
}

std::vector<tvn::gui::IGuiElement*> listSubtree(tvn::gui::IGuiElement* element)
{
    std::vector<tvn::gui::IGuiElement*> out;
    if (tvn::gui::GuiNode* node = element != nullptr ? element->getNode() : nullptr) {
        appendTree(node, out);
    }
    return out;
}

std::vector<tvn::gui::IGuiElement*> listDescendants(tvn::gui::IGuiElement* element)
{
    std::vector<tvn::gui::IGuiElement*> out = listSubtree(element);
    // Pre-order puts the element itself first. The list is empty when the element is null or has
    // no node.
    if (!out.empty()) {
        out.erase(out.begin());
    }
    tvn::gui::GuiNode* node = element != nullptr ? element->getNode() : nullptr;
    if (tvn::gui::IGuiListComponent* list = node != nullptr ? node->asListFace() : nullptr) {
        if (tvn::gui::IGuiElement* itemTemplate = elementOf(list->getItemTemplate())) {
            // Adds the template element alone, not the nodes below it.
            out.push_back(itemTemplate);
        }
    }
    return out;
}

} // namespace dravel::fw::view
