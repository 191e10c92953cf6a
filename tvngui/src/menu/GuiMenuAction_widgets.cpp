// WidgetAction and its roll-over and roll-out forms: show, hide and switch
// the tagged nodes of the own menu.
#include "GuiMenuAction_local.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {

void WidgetAction::load(const GutElement& element)
{
    GuiMenuAction::load(element);
    menu_action::readTagList(menu_, element, "showWidget", show_);
    menu_action::readTagList(menu_, element, "hideWidget", hide_);
    menu_action::readTagList(menu_, element, "switchWidget", switch_);
}

void WidgetAction::execute(const orlet::OlQID& actionParam, std::int32_t /*flags*/)
{
    if (!triggers(actionParam) || !menu_.isLoaded()) {
        return;
    }
    for (const orlet::OlQID& tag : show_) {
        orlet::OlLogger::info("show ->  actionParam : %s,  widget : %s", actionParam.c_str(), tag.c_str());
        for (GuiNode* node : menu_action::taggedNodes(menu_, tag)) {
            menu_action::showNode(*node);
        }
    }
    for (const orlet::OlQID& tag : hide_) {
        orlet::OlLogger::info("hide ->  actionParam : %s,  widget : %s", actionParam.c_str(), tag.c_str());
        for (GuiNode* node : menu_action::taggedNodes(menu_, tag)) {
            menu_action::hideNode(*node);
        }
    }
    for (const orlet::OlQID& tag : switch_) {
        orlet::OlLogger::info("switch ->  actionParam : %s,  widget : %s", actionParam.c_str(), tag.c_str());
        for (GuiNode* node : menu_action::taggedNodes(menu_, tag)) {
            switchNode(*node);
        }
    }
}

// A node with a timeline switches by the label it played last: after its
// show animation it hides, after its hide animation it shows again; one
// that played neither keeps its state.
void WidgetAction::switchNode(GuiNode& node) const
{
    const NodeTimeLine* timeline = node.getTimeLine();
    if (timeline == nullptr) {
        if (node.isVisible()) {
            node.hide(true);
        } else {
            node.show(true);
        }
        return;
    }
    const GuiManager* manager = menu_.getManager();
    if (manager == nullptr) {
        return;
    }
    const orlet::OlQID label = timeline->getCurrentLabel();
    if (label == manager->getLabelTable().get(GuiLabel::InStart)) {
        if (node.isVisible()) {
            node.show(true);
            node.hideWithLabelOnly(orlet::OlQID());
        } else {
            node.hide(true);
            node.showReserved(orlet::OlQID());
        }
    } else if (label == manager->getLabelTable().get(GuiLabel::OutStart)) {
        node.hide(true);
        node.showReserved(orlet::OlQID());
    }
}

} // namespace tvn::gui
