#include "tvn/gui/ComponentNodeFactory.h"

#include "../manager/GuiTeardownLog.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/ButtonComponentNode.h"
#include "tvn/gui/ComponentNode.h"
#include "tvn/gui/DialogComponentNode.h"
#include "tvn/gui/GuiNodeFactory.h"
#include "tvn/gui/GutDocument.h"
#include "tvn/gui/InputTextComponentNode.h"

namespace tvn::gui {
namespace {

ComponentNode* createPlain(const GutElement& element, GuiWidget* widget, std::int32_t /*extra*/)
{
    ComponentNode* component = GuiNodeFactory::getInstance().createComponent(widget, nullptr);
    component->loadLayout(element);
    return component;
}

ComponentNode* createButton(const GutElement& element, GuiWidget* widget, std::int32_t /*extra*/)
{
    ButtonComponentNode* button = GuiNodeFactory::getInstance().createButton(widget, nullptr);
    button->loadLayout(element);
    return button;
}

ComponentNode* createDialog(const GutElement& element, GuiWidget* widget, std::int32_t /*extra*/)
{
    auto* dialog = new DialogComponentNode(widget, nullptr);
    dialog->loadLayout(element);
    return dialog;
}

ComponentNode* createInputText(const GutElement& element, GuiWidget* widget, std::int32_t /*extra*/)
{
    auto* inputText = new InputTextComponentNode(widget, nullptr);
    inputText->loadLayout(element);
    return inputText;
}

} // namespace

ComponentNodeFactory::ComponentNodeFactory(GuiManager& /*manager*/)
{
    creators_.emplace(gutKey("ComponentNode"), &createPlain);
    creators_.emplace(gutKey("ButtonComponentNode"), &createButton);
    creators_.emplace(gutKey("DialogComponentNode"), &createDialog);
    creators_.emplace(gutKey("InputTextComponentNode"), &createInputText);
}

ComponentNodeFactory::~ComponentNodeFactory()
{
    noteTeardown("ComponentNodeFactory");
}

ComponentNode* ComponentNodeFactory::generateElement(const char* typeName, const GutElement& element, GuiWidget* widget,
                                                     std::int32_t extra)
{
    auto found = creators_.find(gutKey(typeName));
    if (found == creators_.end()) {
        orlet::OlLogger::warn("GenerateElement::未対応 %s", typeName != nullptr ? typeName : "");
        return nullptr;
    }
    return found->second(element, widget, extra);
}

} // namespace tvn::gui
