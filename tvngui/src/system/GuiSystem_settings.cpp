// GuiSystem: the settings the host pushes in. Most are stored for managers
// made later and passed to every current manager in creation order; a few
// only reach the managers there are.
#include "tvn/gui/GuiSystem.h"

#include "../collision/CollisionNode.h"
#include "../input/GuiCollisionList.h"
#include "../file/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/IGuiTextNode.h"

namespace tvn::gui {

// The access goes in through a static call and no manager is told, so this works just as well
// before the first manager exists.
void GuiSystem::setFileAccess(IGuiFileAccess* access)
{
    GuiFileAccess::install(access);
}

// Nothing is kept in the system here; only the managers present at the call get the mode.
void GuiSystem::setPreviewMode(bool preview)
{
    // Layer loading and the nodes' preview checks read the same mode.
    for (GuiManager* manager : managers_) {
        manager->setPreviewMode(preview);
        manager->setLayerLoading(preview);
    }
}

void GuiSystem::setLongPressTime(float seconds)
{
    for (GuiManager* manager : managers_) {
        manager->setLongPressTime(seconds);
    }
}

// Null makes every manager active, otherwise only the matching one is. With managers A, B and C,
// passing B sends false, true, false; a pointer that is not in the list switches them all off.
void GuiSystem::setActiveManager(GuiManager* active)
{
    for (GuiManager* manager : managers_) {
        manager->setActive(active == nullptr || active == manager);
    }
}

// Setting a colour also switches the letterbox on, even with an alpha of 0. Both values stay in
// the system; no manager is told.
void GuiSystem::setLetterboxColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha)
{
    letterboxColor_ = {red, green, blue, alpha};
    letterboxEnabled_ = true;
}

void GuiSystem::setSoundCallback(const GuiSoundCallback& callback)
{
    for (GuiManager* manager : managers_) {
        manager->setSoundCallback(callback);
    }
}

// Adds up the managers' own whole-number figures, so the result is 0 while there are none.
std::int32_t GuiSystem::getMemoryMB() const
{
    std::int32_t total = 0;
    for (const GuiManager* manager : managers_) {
        total += manager->getMemoryMB();
    }
    return total;
}

void GuiSystem::setSystemCollisionOrder(bool ascending)
{
    for (GuiManager* manager : managers_) {
        manager->getSystemCollisions()->setTouchAccept(ascending);
    }
}

void GuiSystem::setLanguageIndex(std::int32_t index)
{
    languageIndex_ = index;
    for (GuiManager* manager : managers_) {
        manager->setLanguageIndex(index);
    }
}

void GuiSystem::setLanguageSubIndex(std::int32_t index)
{
    subLanguageIndex_ = index;
    for (GuiManager* manager : managers_) {
        manager->setLanguageSubIndex(index);
    }
}

// Unlike the index setters, this stores the code last: while the managers switch, languageCode_
// still holds the previous language.
void GuiSystem::setLanguage(const std::string& code)
{
    for (GuiManager* manager : managers_) {
        manager->setLanguage(code);
    }
    languageCode_ = code;
}

void GuiSystem::setColorMatrixMode(std::int32_t mode)
{
    colorMatrixMode_ = mode;
    for (GuiManager* manager : managers_) {
        manager->setColorMatrixMode(mode);
    }
}

void GuiSystem::setButtonSwap(bool swap)
{
    buttonSwap_ = swap;
    for (GuiManager* manager : managers_) {
        manager->setButtonSwap(swap);
    }
}

// Only preset 1 reaches the managers, where it turns on pad focus navigation and key shortcuts.
// Any other value is just stored and turns neither off: going from 1 to 2 leaves both as they
// were.
void GuiSystem::setSwitchPreset(std::int32_t preset)
{
    switchPreset_ = preset;
    if (preset != 1) {
        return;
    }
    for (GuiManager* manager : managers_) {
        manager->setPadFocusNavigation(true);
        manager->setKeyShortcuts(true);
    }
}

void GuiSystem::setDecideCancelSwap(bool swap)
{
    for (GuiManager* manager : managers_) {
        manager->setDecideCancelSwap(swap);
    }
}

// The flag becomes a number before it is stored and passed on: true is 1 and false is 2, so this
// method never sets 0.
void GuiSystem::setInputMode(bool mode)
{
    inputMode_ = mode ? 1 : 2;
    for (GuiManager* manager : managers_) {
        manager->setInputMode(inputMode_);
    }
}

void GuiSystem::setPadType(std::int32_t type)
{
    for (GuiManager* manager : managers_) {
        manager->setPadType(type);
    }
}

// The system keeps the opposite of what the managers get: suppressed = true stores blackoutActive_
// = false but passes true on.
void GuiSystem::setBlackoutSuppressed(bool suppressed)
{
    blackoutActive_ = !suppressed;
    for (GuiManager* manager : managers_) {
        manager->setBlackoutSuppressed(suppressed);
    }
}

void GuiSystem::setBlackoutHold(bool hold)
{
    for (GuiManager* manager : managers_) {
        manager->setBlackoutHold(hold);
    }
}

// The managers take this flag through setStoredByte, so a search for the setter's own name does
// not lead to their side of it.
void GuiSystem::setDrawOptionFlag(bool flag)
{
    drawOptionFlag_ = flag;
    for (GuiManager* manager : managers_) {
        manager->setStoredByte(flag);
    }
}

void GuiSystem::setComponentFlag(bool flag)
{
    componentFlag_ = flag;
    for (GuiManager* manager : managers_) {
        manager->setComponentFlag(flag);
    }
}

void GuiSystem::setImageQuality(std::int32_t quality)
{
    for (GuiManager* manager : managers_) {
        manager->setImageQuality(quality);
    }
}

// Only recorded; the managers are not told of the new size from here.
void GuiSystem::setWindowSize(std::int32_t width, std::int32_t height)
{
    windowWidth_ = width;
    windowHeight_ = height;
}

void GuiSystem::setResolutionLevel(std::int32_t level)
{
    resolutionLevel_ = level;
    for (GuiManager* manager : managers_) {
        manager->setResolutionLevel(level);
    }
}

void GuiSystem::setInputDeviceType(std::int32_t type)
{
    inputDeviceType_ = type;
    for (GuiManager* manager : managers_) {
        manager->setInputDeviceType(type);
    }
}

void GuiSystem::setDebugDrawEnabled(bool enabled)
{
    debugDrawEnabled_ = enabled;
    for (GuiManager* manager : managers_) {
        manager->setDebugDrawEnabled(enabled);
    }
}

// The front manager is the last in the list, the one created latest. Without managers `out` is
// left untouched, so callers should pass an empty vector.
void GuiSystem::getFrontMenus(std::vector<GuiMenu*>& out) const
{
    if (!managers_.empty()) {
        managers_.back()->getMenus(out);
    }
}

// Every manager gets the switch, but only the front manager's menus have their texts checked at
// once, and only when it is turned on.
void GuiSystem::setErrorTextView(bool on)
{
    errorTextView_ = on;
    for (GuiManager* manager : managers_) {
        manager->setOverflowCheck(on);
    }
    if (!on) {
        return;
    }
    std::vector<GuiMenu*> menus;
    getFrontMenus(menus);
    std::vector<IGuiTextNode*> texts;
    for (GuiMenu* menu : menus) {
        // One vector serves all menus; emptying it for each menu keeps texts of an earlier menu
        // from being checked again.
        texts.clear();
        menu->collectText(texts, orlet::OlQID());
        for (IGuiTextNode* text : texts) {
            text->checkOverflow();
        }
    }
}

void GuiSystem::setDebugOption2(bool value)
{
    debugOption2_ = value;
    for (GuiManager* manager : managers_) {
        manager->setDebugOption2(value);
    }
    if (!value) {
        return;
    }
    // The hit areas draw themselves differently under this switch, so the
    // shown ones are refreshed at once.
    std::vector<IGuiCollisionNode*> nodes;
    // This goes through the active menus, whereas setErrorTextView looks at the front manager's
    // menus only.
    for (GuiMenu* menu : getActiveMenus()) {
        nodes.clear();
        menu->collectCollision(nodes, orlet::OlQID());
        for (IGuiCollisionNode* node : nodes) {
            node->getNode()->refreshRecursive(false);
        }
    }
}

void GuiSystem::releasePressedElements()
{
    for (GuiManager* manager : managers_) {
        manager->releasePressedElement();
    }
}

} // namespace tvn::gui
