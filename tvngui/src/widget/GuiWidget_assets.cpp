// GuiWidget: image assets, general component files and the nodes it makes
// for set-up and for components.
#include "../component/ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "../component/ComponentNode.h"
#include "../component/GeneralComponentManager.h"
#include "../node/GuiNodeFactory.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "../gut/GutDocument.h"
#include "../texture/ImageAssetList.h"
#include "tvn/gui/WidgetNode.h"

namespace tvn::gui {

void GuiWidget::loadImageAsset(const GutElement& element, bool defer)
{
    imageAssets_->loadAsset(element, defer);
}

// A zero label is answered with null at once, so the list is searched only for a real id.
ImageAsset* GuiWidget::findImageAsset(const orlet::OlQID& label) const
{
    return isZeroId(label) ? nullptr : imageAssets_->find(label);
}

void GuiWidget::addImagePath(const orlet::OlQID& label, const char* path, bool persistent, bool rawPath)
{
    imageAssets_->addPath(label, path, persistent, rawPath);
}

void GuiWidget::ensureAllImagesLoaded()
{
    imageAssets_->ensureAllLoaded();
}

void GuiWidget::unloadImages()
{
    imageAssets_->unloadAll();
}

// Asks the list directly instead of going through findImageAsset. False covers two cases: the
// label is unknown, or the asset is there but holds no texture at the moment.
bool GuiWidget::hasImageTexture(const orlet::OlQID& label) const
{
    const ImageAsset* asset = imageAssets_->find(label);
    return asset != nullptr && asset->hasTexture();
}

// An unknown label is passed over silently, so a caller that must know whether the image exists
// has to ask hasImageTexture afterwards.
void GuiWidget::ensureImageLoaded(const orlet::OlQID& label)
{
    if (ImageAsset* asset = imageAssets_->find(label)) {
        asset->ensureLoaded();
    }
}

void GuiWidget::releaseImageTexture(const orlet::OlQID& label)
{
    if (ImageAsset* asset = imageAssets_->find(label)) {
        asset->releaseTexture();
    }
}

void GuiWidget::addImageAssetCopy(const ImageAsset& asset)
{
    imageAssets_->addCopy(&asset);
}

// Null when the widget has no services or the services have no component file manager, so the
// result must be tested before use.
ComponentNode* GuiWidget::loadGeneralComponent(const char* fileName)
{
    GeneralComponentManager* files = services_ != nullptr ? services_->getGeneralComponentManager() : nullptr;
    return files != nullptr ? files->getComponent(fileName, this) : nullptr;
}

void GuiWidget::shareGeneralComponent(ComponentNode* component)
{
    if (component != nullptr) {
        component->onOwnerChanged(this);
    }
}

// The node is made with this widget as owner and no parent. Without a factory the result is null
// and the position and size are dropped.
WidgetNode* GuiWidget::createWidgetNode(float x, float y, float w, float h)
{
    GuiNodeFactory* factory = GuiNodeFactory::getInstance();
    WidgetNode* node = factory != nullptr ? factory->createWidgetNode(this, nullptr) : nullptr;
    if (node != nullptr) {
        node->setPosition(x, y);
        node->setSize(w, h);
    }
    return node;
}

// The parent is only handed to the factory here; GuiNode::addButtonChild is what appends the
// button to the child list. A direct caller has to do that linking itself.
ButtonComponentNode* GuiWidget::createButtonNode(GuiNode* parent, bool passThrough, float x, float y, float w, float h)
{
    GuiNodeFactory* factory = GuiNodeFactory::getInstance();
    ButtonComponentNode* button = factory != nullptr ? factory->createButtonComponentNode(this, parent) : nullptr;
    if (button != nullptr) {
        button->setPosition(x, y);
        button->setSize(w, h);
        // Comes after the position and size, so the button already has its final rectangle when
        // its collision is asked for.
        button->ensureCollision(passThrough);
    }
    return button;
}

CollisionNode* GuiWidget::createCollisionNode(GuiNode* parent, float x, float y, float w, float h)
{
    GuiNodeFactory* factory = GuiNodeFactory::getInstance();
    CollisionNode* collision = factory != nullptr ? factory->createCollisionNode(this, parent) : nullptr;
    if (collision != nullptr) {
        collision->setPosition(x, y);
        collision->setSize(w, h);
    }
    return collision;
}

// A node's button and hit-area children are made here, where their kinds are
// known, so that the node base needs none of the kinds above it.
ButtonComponentNode* GuiNode::addButtonChild(bool passThrough, float x, float y, float w, float h)
{
    // The owner is used untested: a node must belong to a widget before it can be given button or
    // hit-area children.
    ButtonComponentNode* button = getOwner()->createButtonNode(this, passThrough, x, y, w, h);
    appendChild(button, false);
    return button;
}

CollisionNode* GuiNode::addCollisionChild(float x, float y, float w, float h)
{
    CollisionNode* collision = getOwner()->createCollisionNode(this, x, y, w, h);
    appendChild(collision, false);
    return collision;
}

// Works like createButtonNode without the collision step: the factory gets the parent, the
// rectangle is set afterwards, and null comes back when there is no factory.
ComponentNode* GuiWidget::createComponentNode(GuiNode* parent, float x, float y, float w, float h)
{
    GuiNodeFactory* factory = GuiNodeFactory::getInstance();
    ComponentNode* component = factory != nullptr ? factory->createComponentNode(this, parent) : nullptr;
    if (component != nullptr) {
        component->setPosition(x, y);
        component->setSize(w, h);
    }
    return component;
}

} // namespace tvn::gui
