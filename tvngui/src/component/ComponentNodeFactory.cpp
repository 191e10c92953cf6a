#include "tvn/gui/ComponentNodeFactory.h"

#include "../manager/GuiTeardownLog.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/ButtonComponentNode.h"
#include "tvn/gui/ComponentNode.h"
#include "tvn/gui/GuiNodeFactory.h"
#include "tvn/gui/GutDocument.h"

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

} // namespace

ComponentNodeFactory::ComponentNodeFactory(GuiManager& /*manager*/)
{
    creators_.emplace(gutKey("ComponentNode"), &createPlain);
    creators_.emplace(gutKey("ButtonComponentNode"), &createButton);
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
