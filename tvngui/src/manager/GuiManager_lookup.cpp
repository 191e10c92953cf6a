// GuiManager: lookups over its lists and the small services on the menus and
// nodes they hold.
#include <algorithm>

#include "../component/ButtonComponentNode.h"
#include "../collision/CollisionNode.h"
#include "../component/ComponentNode.h"
#include "../input/GuiCollisionList.h"
#include "GuiManager_local.h"
#include "../component/ScrollviewComponentNode.h"
#include "tvn/gui/WidgetTransform.h"

namespace tvn::gui {

GuiMenu* GuiManager::findMenu(const orlet::OlQID& name) const
{
    for (const auto& menu : local_->menus_) {
        if (menu->getName() == name) {
            return menu.get();
        }
    }
    return nullptr;
}

void GuiManager::getMenus(std::vector<GuiMenu*>& out) const
{
    for (const auto& menu : local_->menus_) {
        out.push_back(menu.get());
    }
}

GuiColorSet* GuiServices::findNamedEntry(const std::string& label)
{
    auto found =
        std::find_if(colorSets_.begin(), colorSets_.end(), [&](const auto& set) { return set.label == label; });
    return found != colorSets_.end() ? &*found : nullptr;
}

GuiFontSet* GuiServices::findFontSet(const std::string& label)
{
    auto found = std::find_if(fontSets_.begin(), fontSets_.end(), [&](const auto& set) { return set.label == label; });
    return found != fontSets_.end() ? &*found : nullptr;
}

GuiMenu* GuiManager::findInputCaptureMenu() const
{
    for (const auto& menu : local_->menus_) {
        if (menu->isActive() && menu->isInputCapture()) {
            return menu.get();
        }
    }
    return nullptr;
}

void GuiManager::setRecordHoverTag(bool record)
{
    systemCollisions_->setRecordHoverTag(record);
}

orlet::OlQID GuiManager::getHoverTag() const
{
    return systemCollisions_->getHoverTag();
}

// The only byte the system list takes from outside is whether its touch pass
// records the hover tag.
void GuiManager::setCollisionOption(bool value)
{
    setRecordHoverTag(value);
}

// The captured node is the one the system list holds focused: a dragging
// scroll view, a held slider knob.
CollisionNode* GuiManager::releaseCapturedCollision()
{
    return systemCollisions_->releaseFocused();
}

orlet::OlQID GuiManager::getCapturedCollisionName() const
{
    const CollisionNode* captured = systemCollisions_->getFocusedNode();
    return captured != nullptr ? captured->getName() : orlet::OlQID();
}

// The interface's name for the touch lock: refused while a node is captured.
void GuiManager::setTouchCapture(bool capture)
{
    setTouchLocked(capture);
}

void GuiManager::releasePressedElement()
{
    if (pressedElement_ == nullptr) {
        return;
    }
    CollisionNode* element = pressedElement_;
    pressedElement_ = nullptr;
    ComponentNode* component = element->getComponent();
    if (ButtonComponentNode* button = component != nullptr ? component->asButtonComponent() : nullptr) {
        button->leave();
    } else if (component != nullptr) {
        component->releaseTouch();
    }
}

void GuiServices::cancelCapturedTouches()
{
    if (settings_.fixedSetupMode) {
        return;
    }
    std::vector<CollisionNode*> hits;
    systemCollisions_->copyHitNodes(hits);
    for (CollisionNode* node : hits) {
        ComponentNode* component = node->getComponent();
        if (component == nullptr) {
            continue;
        }
        if (ScrollviewComponentNode* container = component->getScrollContainer()) {
            container->cancelIfCaptured(node);
        }
    }
}

void GuiManager::resetMenuTimelines(const std::vector<GuiMenu*>& menus)
{
    // A section's layer is the one the layer list holds under its name.
    for (GuiMenu* menu : menus) {
        for (const orlet::OlQID& name : {menu->getPortraitLayerName(), menu->getLandscapeLayerName()}) {
            if (name == orlet::OlQID()) {
                continue;
            }
            for (const auto& layer : local_->layers_) {
                if (layer->getName() == name) {
                    layer->resetTimeLines();
                    break;
                }
            }
        }
    }
}

void GuiServices::removeEventListener(IGuiEventListener* listener, std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(eventListeners_.size())) {
        return;
    }
    std::erase(eventListeners_[static_cast<std::size_t>(index)], listener);
}

WidgetScreenValues GuiServices::getWidgetScreenValues() const
{
    WidgetScreenValues values;
    values.landscapeForm = {geometry_.landscapeSize.first, geometry_.landscapeSize.second};
    values.portraitForm = {geometry_.portraitSize.first, geometry_.portraitSize.second};
    values.screenSize = {geometry_.screenSize.first, geometry_.screenSize.second};
    values.forcedOrientation = geometry_.forcedOrientation;
    values.aspectLimitWide = geometry_.aspectLimits.first;
    values.aspectLimitTall = geometry_.aspectLimits.second;
    values.baseAspect = geometry_.baseAspect;
    values.fitActive = isFitActive();
    // The rotation mode is the GUI system's setting; until the system object
    // exists it keeps its default (no rotation).
    return values;
}

} // namespace tvn::gui
