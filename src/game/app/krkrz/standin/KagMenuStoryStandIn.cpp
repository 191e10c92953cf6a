/*
 * Stands between the story code and the menu layout: icon and animation calls are logged as text
 * lines, while the view calls read or update the layout's tagged nodes. Without a layout, the
 * rectangle getters return a default rectangle and the texture setters do nothing.
 */
#include "game/app/krkrz/standin/KagMenuStoryStandIn.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiNode.h"

namespace mirel::app::menu {
namespace {

const orlet::OlQID kImageViewTag("image_view");
const orlet::OlQID kFontViewTag("font_view");
// The font view whose size sets the text's render size.
const orlet::OlQID kFontViewName("story2_h");

// Position and size are rounded separately, halves away from zero, so 10.5 becomes 11.
MenuStory::ViewRect viewRectOf(const tvn::gui::IGuiNode& node)
{
    const tvn::gui::IGuiNode::Pair& position = node.getPosition();
    const tvn::gui::IGuiNode::Pair& size = node.getSize();
    return {static_cast<std::int32_t>(std::lround(position[0])), static_cast<std::int32_t>(std::lround(position[1])),
            static_cast<std::int32_t>(std::lround(size[0])), static_cast<std::int32_t>(std::lround(size[1]))};
}

} // namespace

// "%g", so 1.5 reads "1.5".
std::string MenuStory::recordedNumber(double value)
{
    // "%g" prints at most six significant digits, so even "-1.23457e-308" fits easily.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void MenuStory::showStatusIcon(std::int32_t kind, bool autoHide, float seconds)
{
    // While the icons are locked, neither icon_ nor the record changes.
    if (iconsLocked_) {
        return;
    }
    icon_ = kind;
    record("showStatusIcon " + std::to_string(kind) + (autoHide ? " 1 " : " 0 ") + recordedNumber(seconds));
}

// Does not consult iconsLocked_, so an icon can be hidden even while locked.
void MenuStory::hideStatusIcon()
{
    icon_ = kNoIcon;
    record("hideStatusIcon");
}

void MenuStory::playNodeAnimation(const std::string& node, const std::string& label)
{
    record(node + " " + label);
}

void MenuStory::updateStatusIcon(float) {}

MenuStory::ViewRect MenuStory::getImageViewRect() const
{
    tvn::gui::IGuiNode* node = nullptr;
    if (layout() == nullptr || !layout()->findNode(node, kImageViewTag)) {
        return {};
    }
    return viewRectOf(*node);
}

MenuStory::ViewRect MenuStory::getFontViewPosition() const
{
    ViewRect rect;
    if (layout() == nullptr) {
        return rect;
    }
    // The callback cannot end the walk, so this flag makes the first match win over later ones.
    bool found = false;
    layout()->forEachNode(kFontViewTag, [&](tvn::gui::IGuiNode* node) {
        // The name is read through GuiNode; a node of another type casts to null and is skipped.
        const auto* named = dynamic_cast<const tvn::gui::GuiNode*>(node);
        if (!found && named != nullptr && named->getName() == kFontViewName) {
            rect = viewRectOf(*node);
            found = true;
        }
    });
    return rect;
}

void MenuStory::setImageViewTexture(std::uint32_t texture, std::int32_t width, std::int32_t height,
                                    std::int32_t textureWidth, std::int32_t textureHeight)
{
    // The texture sizes are divisors below, so zero or negative ones leave the nodes as they are.
    if (layout() == nullptr || textureWidth <= 0 || textureHeight <= 0) {
        return;
    }
    const float left = 0.0f;
    // The target's first two rows are left out.
    const float top = 2.0f / static_cast<float>(textureWidth);
    // Turns the used pixels into a share of the texture: 800 of 1024 gives 0.78125.
    const float right = static_cast<float>(width) / static_cast<float>(textureWidth);
    const float bottom = static_cast<float>(height) / static_cast<float>(textureHeight);
    layout()->forEachImage(
        kImageViewTag, [&](tvn::gui::IGuiImageNode* node) { node->setTextureUv(texture, left, top, right, bottom); });
}

void MenuStory::setFontViewTexture(std::uint32_t texture, std::int32_t width, std::int32_t height,
                                   std::int32_t textureWidth, std::int32_t textureHeight)
{
    if (layout() == nullptr) {
        return;
    }
    // Each tagged image node gets the pixel sizes unchanged; unlike the image view, no texture
    // coordinates are worked out here.
    layout()->forEachImage(kFontViewTag, [&](tvn::gui::IGuiImageNode* node) {
        node->setTextureArea(texture, width, height, textureWidth, textureHeight);
    });
}

// Lines are appended in call order, so calls_ reads as a history of what the menu was asked to do.
void MenuStory::record(std::string line)
{
    calls_.push_back(std::move(line));
}

} // namespace mirel::app::menu
