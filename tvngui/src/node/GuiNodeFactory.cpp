#include "tvn/gui/GuiNodeFactory.h"

#include "tvn/gui/ButtonComponentNode.h"
#include "tvn/gui/CollisionNode.h"
#include "tvn/gui/CustomComponentNode.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui {

namespace {

GuiNodeFactory* instance = nullptr;

} // namespace

void GuiNodeFactory::createInstance()
{
    if (instance == nullptr) {
        instance = new GuiNodeFactory();
    }
}

void GuiNodeFactory::releaseInstance()
{
    delete instance;
    instance = nullptr;
}

GuiNodeFactory& GuiNodeFactory::getInstance()
{
    createInstance();
    return *instance;
}

GuiWidget* GuiNodeFactory::createWidget(const orlet::OlQID& name, const char* layerName)
{
    return new GuiWidget(name, layerName);
}

WidgetNode* GuiNodeFactory::createWidgetNode(GuiWidget* widget, GuiNode* parent)
{
    return new WidgetNode(widget, parent);
}

ButtonComponentNode* GuiNodeFactory::createButton(GuiWidget* widget, GuiNode* parent)
{
    return new ButtonComponentNode(widget, parent);
}

CollisionNode* GuiNodeFactory::createCollision(GuiWidget* widget, GuiNode* parent)
{
    return new CollisionNode(widget, parent);
}

ComponentNode* GuiNodeFactory::createComponent(GuiWidget* widget, GuiNode* parent)
{
    return new CustomComponentNode(widget, parent);
}

} // namespace tvn::gui
