// GuiMenu: the game's requests of IGuiMenu other than the typed query
// families. "Both" requests reach the portrait widget, then the landscape
// one, unless noted; "current" ones only the current section's widget.
#include <cstring>

#include "../collision/CollisionNode.h"
#include "tvn/gui/GuiManager.h"
#include "GuiMenu_local.h"

namespace tvn::gui {

namespace {

// The input-block reason a menu's own input switch sets.
constexpr std::uint32_t kInputDisabledBit = 64;

} // namespace

void GuiMenu::setInputEnabled(bool enable)
{
    // The first argument of setFlags means "clear", so enabling removes bit 64 and disabling sets
    // it. Other block reasons stay, and enabling the menu may therefore still leave its input
    // blocked.
    eachWidgetLandscapeFirst([enable](GuiWidget& widget) { widget.setFlags(enable, kInputDisabledBit); });
}

bool GuiMenu::isInputEnabled() const
{
    // Every block reason has to be gone: flags of 64 give false, and so does the 32 that a section
    // without a widget reports. No current section also counts as disabled.
    return current_ != nullptr && current_->getWidgetFlags() == 0;
}

// Like the other root and node requests, this changes both orientations, so the one not in use
// already has the same state when it becomes current.
void GuiMenu::setRootsVisible(bool show, const orlet::OlQID& tag)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.setRootsVisible(show, tag); });
}

void GuiMenu::setRootsVisibleByName(bool show, const orlet::OlQID& name)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.setRootsVisibleByName(show, name); });
}

void GuiMenu::openRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.openRoots(open, tag, label); });
}

void GuiMenu::switchRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.switchRoots(open, tag, label); });
}

void GuiMenu::setNodesVisible(bool show, const orlet::OlQID& tag)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.setNodesVisible(show, tag); });
}

void GuiMenu::setRootsPriority(std::int32_t priority, const orlet::OlQID& tag)
{
    // The cast wraps negative values: -1 arrives as 4294967295.
    eachWidgetPortraitFirst(
        [&](GuiWidget& widget) { widget.setRootPriority(static_cast<std::uint32_t>(priority), tag); });
}

void GuiMenu::animateRoots(bool open, const orlet::OlQID& tag, const orlet::OlQID& label, bool immediate)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.animateRoots(open, tag, label, immediate); });
}

void GuiMenu::setPriority(std::uint16_t priority)
{
    // Kept in the menu as well, since a section without a widget drops the value.
    priority_ = priority;
    for (GuiMenuSection* section : {landscape_.get(), portrait_.get()}) {
        if (section != nullptr) {
            section->setPriority(priority);
        }
    }
    // Hit areas take the menu's priority as their input priority. (Attachment
    // lists would take it too; no node is one yet.)
    forEachCollision(orlet::OlQID(), [priority](IGuiCollisionNode* node) {
        // The result of asCollisionNode is used unchecked, so this relies on each face handed over
        // belonging to a collision node.
        node->getNode()->asCollisionNode()->setPriority(priority);
    });
    // Logged last, once the widgets and hit areas have the new priority, and only for an active
    // menu.
    if (active_ && manager_ != nullptr) {
        manager_->logActiveMenus();
    }
}

// Works through input registration, not through the block bit that setInputEnabled uses, so the
// two switches are separate and each has to be undone by its own counterpart.
void GuiMenu::pause()
{
    paused_ = true;
    eachWidgetLandscapeFirst([](GuiWidget& widget) { widget.disableInputRegistration(); });
}

void GuiMenu::resume()
{
    // paused_ is a switch and not a count: one resume clears it after several pauses.
    paused_ = false;
    eachWidgetLandscapeFirst([](GuiWidget& widget) { widget.enableInputRegistration(); });
}

void GuiMenu::setImageAsset(const orlet::OlQID& label, const char* fileName, bool persistent, bool rawPath)
{
    // Each widget answers for its own images, as getImageAssetState shows, so both have to learn
    // the path.
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.addImagePath(label, fileName, persistent, rawPath); });
}

void GuiMenu::loadImageAssets()
{
    eachWidgetPortraitFirst([](GuiWidget& widget) { widget.ensureAllImagesLoaded(); });
}

void GuiMenu::unloadImageAssets()
{
    // A resident menu's images stay for the next time it opens.
    if (!resident_) {
        eachWidgetPortraitFirst([](GuiWidget& widget) { widget.unloadImages(); });
    }
}

void GuiMenu::loadImageAsset(const orlet::OlQID& label)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.ensureImageLoaded(label); });
}

// Releases the image even in a resident menu; only unloadImageAssets checks resident_.
void GuiMenu::unloadImageAsset(const orlet::OlQID& label)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.releaseImageTexture(label); });
}

// The three animation requests touch only the current widget. The other orientation keeps its own
// animation state, and nothing happens while there is no current widget.
void GuiMenu::resumeAnimations()
{
    if (GuiWidget* widget = getCurrentWidget()) {
        widget->resumeVisibleAnimations();
    }
}

void GuiMenu::pauseAnimations()
{
    if (GuiWidget* widget = getCurrentWidget()) {
        widget->pauseVisibleAnimations();
    }
}

void GuiMenu::setAnimationsPaused(bool paused)
{
    if (GuiWidget* widget = getCurrentWidget()) {
        widget->setAnimationsPaused(paused);
    }
}

// Combines two bits with the values of GuiMenuSection::kLandscape and kPortrait: 1 means only the
// landscape widget has the texture, 2 only the portrait one, 3 both and 0 neither.
std::int32_t GuiMenu::getImageAssetState(const orlet::OlQID& label) const
{
    std::int32_t state = 0;
    if (portrait_ != nullptr && portrait_->getWidget() != nullptr && portrait_->getWidget()->hasImageTexture(label)) {
        state |= 2;
    }
    if (landscape_ != nullptr && landscape_->getWidget() != nullptr &&
        landscape_->getWidget()->hasImageTexture(label)) {
        state |= 1;
    }
    return state;
}

// Angles come z first, as setRotation3 expects. Rotation and scale reach both orientations,
// whereas the anchor, position, view and shadow setters below change only the current one.
void GuiMenu::setRotation(float angleZ, float angleY, float angleX)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.getTransform().setRotation3(angleZ, angleY, angleX); });
}

void GuiMenu::setScale(float x, float y)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.getTransform().setScale(x, y); });
}

// The other orientation keeps the anchor that its own section settings gave it.
void GuiMenu::setAnchor(std::int32_t code)
{
    if (GuiWidget* widget = getCurrentWidget()) {
        widget->getTransform().setAnchor(code);
    }
}

void GuiMenu::setPosition(float x, float y)
{
    if (GuiWidget* widget = getCurrentWidget()) {
        widget->getTransform().setPosition(x, y);
    }
}

void GuiMenu::setViewPoint(float x, float y)
{
    if (GuiWidget* widget = getCurrentWidget()) {
        widget->getTransform().setViewPoint(x, y);
    }
}

void GuiMenu::setViewMode(std::int32_t mode)
{
    if (GuiWidget* widget = getCurrentWidget()) {
        widget->getTransform().setViewMode(mode);
    }
}

void GuiMenu::setShadow(float x, float y, float r, float g, float b, float a)
{
    if (GuiWidget* widget = getCurrentWidget()) {
        // The last argument is true whatever `a` is, while a layout shadow with zero alpha is not
        // passed on at all.
        widget->getTransform().setShadow(x, y, r, g, b, a, true);
    }
}

void GuiMenu::setViewTarget(float x, float y, float z)
{
    if (GuiWidget* widget = getCurrentWidget()) {
        widget->getTransform().setViewTarget(x, y, z);
    }
}

void GuiMenu::setNodesOpen(bool open, const orlet::OlQID& tag)
{
    eachWidgetPortraitFirst([&](GuiWidget& widget) { widget.setNodesOpen(open, tag); });
}

orlet::OlQID GuiMenu::getCurrentLayerName() const
{
    const GuiWidget* widget = getCurrentWidget();
    return widget != nullptr ? widget->getName() : orlet::OlQID();
}

// Gives a half-open range in a numbering that counts portrait roots first and landscape roots
// after them. With 3 portrait and 5 landscape roots, the portrait layer gives 0 to 3 and the
// landscape layer 3 to 8; if both share the name, the result is 3 to 8. A null or unknown name
// gives the empty range 0 to 0. Both pointers are written unconditionally and must be valid.
void GuiMenu::getRootRange(const char* layerName, std::int32_t* first, std::int32_t* end) const
{
    auto rootCount = [](const GuiMenuSection* section) {
        return section != nullptr && section->getWidget() != nullptr ? section->getWidget()->getRootCount() : 0;
    };
    auto named = [layerName](const GuiMenuSection* section) {
        return section != nullptr && layerName != nullptr && section->getLayerName() == layerName;
    };
    // Counted even when the portrait name does not match, because the landscape range starts
    // there; without a portrait widget it starts at 0.
    const std::int32_t portraitRoots = rootCount(portrait_.get());
    *first = 0;
    *end = 0;
    if (named(portrait_.get())) {
        *end = portraitRoots;
    }
    // A later match overwrites an earlier one.
    if (named(landscape_.get())) {
        *first = portraitRoots;
        *end = portraitRoots + rootCount(landscape_.get());
    }
}

} // namespace tvn::gui
