#include "tvn/gui/ComponentNodeFactory.h"

#include "../manager/GuiTeardownLog.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/ButtonComponentNode.h"
#include "tvn/gui/ComponentNode.h"
#include "tvn/gui/CustomComponentNode.h"
#include "tvn/gui/DialogComponentNode.h"
#include "tvn/gui/GuiNodeFactory.h"
#include "tvn/gui/GutDocument.h"
#include "tvn/gui/InputTextComponentNode.h"

namespace tvn::gui {
namespace {

// Makes the node through the node factory's creator and reads its layout;
// null when the factory answers none.
template <class Node, Node* (GuiNodeFactory::*Create)(GuiWidget*, GuiNode*)>
ComponentNode* createFromLayout(const GutElement& element, GuiWidget* widget, GuiNode* parent)
{
    GuiNodeFactory* factory = GuiNodeFactory::getInstance();
    Node* node = factory != nullptr ? (factory->*Create)(widget, parent) : nullptr;
    if (node != nullptr) {
        node->loadLayout(element);
    }
    return node;
}

} // namespace

ComponentNodeFactory::ComponentNodeFactory(GuiManager& /*manager*/)
{
    creators_.emplace(gutKey("ComponentNode"),
                      &createFromLayout<CustomComponentNode, &GuiNodeFactory::createCustomComponentNode>);
    creators_.emplace(gutKey("ButtonComponentNode"),
                      &createFromLayout<ButtonComponentNode, &GuiNodeFactory::createButtonComponentNode>);
    creators_.emplace(gutKey("DialogComponentNode"),
                      &createFromLayout<DialogComponentNode, &GuiNodeFactory::createDialogComponentNode>);
    creators_.emplace(gutKey("InputTextComponentNode"),
                      &createFromLayout<InputTextComponentNode, &GuiNodeFactory::createInputTextComponentNode>);
}

ComponentNodeFactory::~ComponentNodeFactory()
{
    noteTeardown("ComponentNodeFactory");
}

ComponentNode* ComponentNodeFactory::generateElement(const char* typeName, const GutElement& element, GuiWidget* widget,
                                                     GuiNode* parent)
{
    auto found = creators_.find(gutKey(typeName));
    if (found == creators_.end()) {
        orlet::OlLogger::warn("GenerateElement::未対応 %s", typeName != nullptr ? typeName : "");
        return nullptr;
    }
    return found->second(element, widget, parent);
}

} // namespace tvn::gui
