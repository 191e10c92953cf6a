// GuiNode: what a node reads through its owner widget and that widget's
// manager and menu: names, paths, labels, settings and the blend mode.
#include <string>

#include "../draw/GuiDrawTarget.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/GuiLabelTable.h"

namespace tvn::gui {
namespace {

// Draw-queue blend modes the node's modes select.
constexpr int kQueueBlendAdditive = 6;
constexpr int kQueueBlendMode4 = 8;
// The label table's defaults, for a node without manager.
constexpr float kDefaultLongPressTime = 2.0f;
constexpr float kDefaultTapTimeLimit = 20.0f;

} // namespace

// A node without an owner answers a default id; the getters below likewise fall back to a neutral
// value instead of requiring a widget.
orlet::OlQID GuiNode::getWidgetName() const
{
    return owner_ != nullptr ? owner_->getName() : orlet::OlQID();
}

// Null without an owner, so the getters built on it cover a missing widget and a missing manager
// with one test.
GuiServices* GuiNode::getGuiManager() const
{
    return owner_ != nullptr ? owner_->getServices() : nullptr;
}

GuiMenu* GuiNode::getMenu() const
{
    return owner_ != nullptr ? owner_->getMenu() : nullptr;
}

float GuiNode::getWidgetScale() const
{
    return owner_ != nullptr ? owner_->getTransform().getFitScale() : 1.0f;
}

// Builds the path from the root down by recursion. Menu M, layer L, root R and child C give
// "M@frame/L@layer/R@widget/C"; without a menu the path starts at "/L@layer".
std::string GuiNode::getPath() const
{
    if (parent_ != nullptr) {
        return parent_->getPath() + "/" + name_.c_str();
    }
    // The casts are queries; they change nothing.
    if (const_cast<GuiNode*>(this)->asWidgetNode() == nullptr) {
        // A root that is no widget node adds nothing, not even its name, so its child C answers
        // "/C".
        return std::string();
    }
    std::string path;
    if (owner_ != nullptr && owner_->getMenu() != nullptr) {
        path += owner_->getMenuName().c_str();
        path += "@frame";
    }
    if (owner_ != nullptr) {
        path += "/" + owner_->getLayerName() + "@layer";
    }
    return path + "/" + name_.c_str() + "@widget";
}

orlet::OlQID GuiNode::getLabel(GuiLabel label) const
{
    return owner_ != nullptr ? owner_->getLabel(label) : orlet::OlQID();
}

bool GuiNode::isPreviewMode() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr && manager->isPreviewMode();
}

bool GuiNode::isHashLongNames() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr && manager->isHashLongNames();
}

// The manager's label table decides; the constant serves only when there is no manager.
float GuiNode::getDefaultLongPressTime() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr ? manager->getLabelTable().getLongPressTime() : kDefaultLongPressTime;
}

float GuiNode::getTapTimeLimit() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr ? manager->getLabelTable().getTouchThreshold() : kDefaultTapTimeLimit;
}

GuiSoundCallback GuiNode::getSoundCallback() const
{
    const GuiServices* manager = getGuiManager();
    return manager != nullptr ? manager->getSoundCallback() : GuiSoundCallback();
}

bool GuiNode::isLandscapeSection() const
{
    return owner_ != nullptr && owner_->getSectionKind() == GuiWidget::kLandscapeSection;
}

bool GuiNode::isPortraitSection() const
{
    return owner_ != nullptr && owner_->getSectionKind() == GuiWidget::kPortraitSection;
}

// Forced value 1 asks for a landscape section and 2 for a portrait one. False therefore has
// several meanings: the section differs, no manager exists, or the value is neither 1 nor 2. With
// 2 forced, a landscape section answers false.
bool GuiNode::matchesForcedOrientation() const
{
    const GuiServices* manager = getGuiManager();
    if (manager == nullptr) {
        return false;
    }
    switch (manager->getForcedOrientation()) {
    case 2:
        return isPortraitSection();
    case 1:
        return isLandscapeSection();
    default:
        return false;
    }
}

std::uint16_t GuiNode::getOwnerPriority() const
{
    return owner_ != nullptr ? owner_->getPriority() : 0;
}

// Both conditions must hold: an open widget with registration switched off answers false, and so
// does a node without an owner.
bool GuiNode::isOwnerRegisteringInput() const
{
    return owner_ != nullptr && owner_->isOpened() && owner_->isInputRegistrationOn();
}

// The default is the opposite of isOwnerRegisteringInput's: without an owner, no menu can block
// input, so the answer is true.
bool GuiNode::isOwnerMenuInputEnabled() const
{
    return owner_ == nullptr || owner_->isMenuInputEnabled();
}

// Changes the shared draw queue, not the node. Modes 1, 2 and 3 all select the same additive mode.
void GuiNode::applyBlendMode() const
{
    switch (blendMode_) {
    case 1:
    case 2:
    case 3:
        detail::drawQueue().setBlendMode(kQueueBlendAdditive);
        break;
    case 4:
        detail::drawQueue().setBlendMode(kQueueBlendMode4);
        break;
    default:
        // Other values, 0 among them, leave whatever mode the queue already has, so a caller that
        // needs a particular one sets it beforehand.
        break;
    }
}

} // namespace tvn::gui
