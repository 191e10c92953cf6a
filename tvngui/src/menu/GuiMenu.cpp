// GuiMenu: reading and preparing the sections, choosing the current one, the
// per-frame update and draw, the section-wide operations, activation and the
// four state entries. The game's requests are in GuiMenu_requests.cpp, the
// typed query families in GuiMenu_queries.cpp.
#include "tvn/gui/GuiMenu.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "tvn/gui/GuiManager.h"
#include "../texture/GuiTextureManager.h"
#include "../gut/GutDocument.h"
#include "GuiMenu_local.h"

namespace tvn::gui {

namespace {

// An attribute's value by name; null when absent. A binary layout keeps no
// attribute but "xsi:type", so its atlas has neither path nor force-load.
const char* attributeValue(const GutElement& element, const char* name)
{
    for (const GutAttribute* a = element.getAttributes(); a != nullptr; a = a->getNext()) {
        if (a->getName() != nullptr && std::strcmp(a->getName(), name) == 0) {
            return a->getValue();
        }
    }
    return nullptr;
}

} // namespace

GuiMenu::GuiMenu(const orlet::OlQID& name) : name_(name) {}

// Focus navigation ends while both sections still exist. current_ only points into one of the two
// owned sections, so it is cleared before they are destroyed.
GuiMenu::~GuiMenu()
{
    if (!focusItems_.empty()) {
        disableFocusNavigation();
    }
    current_ = nullptr;
    portrait_.reset();
    landscape_.reset();
}

GuiServices* GuiMenu::getServices() const
{
    return manager_;
}

std::unique_ptr<GuiMenuSection> GuiMenu::makeSection(std::int32_t kind)
{
    auto section = std::make_unique<GuiMenuSection>(*this);
    section->setKind(kind);
    return section;
}

void GuiMenu::registerAtlas(const GutElement& atlas)
{
    // Without a "path" the descriptions are read from the root's atlas
    // folder; a resident menu's atlases survive the non-resident purge.
    const char* forceLoad = attributeValue(atlas, "forceload");
    // The comparison ignores case, so "TRUE" works like "true". Any other value, or no attribute
    // at all, leaves the images unforced.
    const bool loadImage = forceLoad != nullptr && strcasecmp(forceLoad, "true") == 0;
    manager_->getTextureManager()->loadAtlasList(atlas, attributeValue(atlas, "path"), resident_, loadImage);
}

// An orientation lock of 2 skips the landscape layer and 1 skips the portrait layer; any other
// value reads both. Without a manager the lock counts as 0 and the atlas is not registered,
// because registration needs the manager's texture manager.
void GuiMenu::readSections(const GutElement& element)
{
    if (const GutElement* atlas = element.findChild(gutKey("atlas")); atlas != nullptr && manager_ != nullptr) {
        registerAtlas(*atlas);
    }
    const std::int32_t lock = manager_ != nullptr ? manager_->getOrientationLock() : 0;
    if (const GutElement* h = element.findChild(gutKey("hLayer")); h != nullptr && lock != 2) {
        landscape_ = readMenuSettings(*h, GuiMenuSection::kLandscape);
    }
    if (const GutElement* v = element.findChild(gutKey("vLayer")); v != nullptr && lock != 1) {
        portrait_ = readMenuSettings(*v, GuiMenuSection::kPortrait);
    }
    // Without a "section" element drawSection_ keeps the value it had; with one, its first integer
    // decides which drawSection pass draws this menu.
    if (const GutElement* section = element.findChild(gutKey("section"))) {
        drawSection_ = section->getInt(0);
    }
}

std::unique_ptr<GuiMenuSection> GuiMenu::readMenuSettings(const GutElement& element, std::int32_t kind)
{
    std::unique_ptr<GuiMenuSection> section = makeSection(kind);
    section->readSettings(element);
    return section;
}

// Orientation 1 fills the landscape slot and any other value the portrait slot, replacing what was
// there. Unlike readSections, this takes names directly and reads no settings from a layout.
void GuiMenu::createSection(const char* layerName, const char* path, std::int32_t orientation)
{
    std::unique_ptr<GuiMenuSection>& slot = orientation == 1 ? landscape_ : portrait_;
    // The assignment below destroys the section now in the slot, so a current_ that points to it
    // must be dropped first or it would dangle. It stays null until chooseSection runs again.
    if (slot.get() == current_) {
        current_ = nullptr;
    }
    slot = makeSection(orientation == 1 ? GuiMenuSection::kLandscape : GuiMenuSection::kPortrait);
    slot->setNames(layerName, path);
}

// Creates the widgets of the sections that exist, passing 1 for landscape and 0 for portrait, the
// same codes chooseSection compares with the manager's orientation. The manager is told last, when
// the current section has been chosen.
void GuiMenu::prepare(bool loadOnly)
{
    if (landscape_ != nullptr) {
        landscape_->createWidget(1, loadOnly);
    }
    if (portrait_ != nullptr) {
        portrait_->createWidget(0, loadOnly);
    }
    chooseSection();
    if (manager_ != nullptr) {
        manager_->notifyMenuPrepared(this);
    }
}

// Picks current_ from the screen orientation (1 landscape, 0 portrait) and the forced one (1
// portrait, 2 landscape). With orientation 1 and forced 1 the portrait section is preferred and
// landscape is the fallback; with orientation 1 and forced 2 landscape stays preferred, since it
// already matches. For any other orientation, or without a manager, current_ keeps its value.
void GuiMenu::chooseSection()
{
    if (manager_ == nullptr) {
        return;
    }
    const std::int32_t orientation = manager_->getOrientation();
    const std::int32_t forced = manager_->getForcedOrientation();
    GuiMenuSection* preferred = nullptr;
    GuiMenuSection* other = nullptr;
    if (orientation == 1) {
        const bool portraitForced = forced == 1;
        preferred = portraitForced ? portrait_.get() : landscape_.get();
        other = portraitForced ? landscape_.get() : portrait_.get();
    } else if (orientation == 0) {
        const bool landscapeForced = forced == 2;
        preferred = landscapeForced ? landscape_.get() : portrait_.get();
        other = landscapeForced ? portrait_.get() : landscape_.get();
    } else {
        return;
    }
    // A menu with one section shows it whatever the screen or the forced
    // orientation asks for; only a menu without sections has none.
    current_ = preferred != nullptr ? preferred : other;
}

// Advances the current section only; the other one gets no time. A paused menu returns before any
// notification, so the begin and end calls to the manager stay paired.
void GuiMenu::update(float dt)
{
    if (paused_) {
        return;
    }
    // Opens the gate that drawSection tests, and does so even when there is no current section.
    updated_ = true;
    if (manager_ != nullptr) {
        manager_->notifyMenuUpdateBegin(this);
    }
    // The menu's speed scales the time: a dt of 0.5 at speed 2 gives a step of 1.0. The section
    // and the end notification both get the scaled step, not dt.
    const float step = dt * speed_;
    if (current_ != nullptr) {
        current_->update(step);
    }
    if (manager_ != nullptr) {
        manager_->notifyMenuUpdateEnd(this, step);
    }
}

// Draws only in the pass whose number equals drawSection_, and only after an update since the last
// activate. Begin and end notifications bracket the draw and are both left out when one of these
// tests fails.
void GuiMenu::drawSection(std::int32_t section)
{
    // A menu without sections has nothing to draw and says nothing; one whose
    // widget failed to load still frames its (empty) draw.
    if (paused_ || section != drawSection_ || !updated_ || current_ == nullptr) {
        return;
    }
    if (manager_ != nullptr) {
        manager_->notifySectionDrawBegin(this);
    }
    current_->draw();
    if (manager_ != nullptr) {
        manager_->notifySectionDrawEnd(this);
    }
}

bool GuiMenu::hasPerspective() const
{
    GuiWidget* widget = getCurrentWidget();
    return widget != nullptr && widget->getTransform().hasPerspective();
}

// Without a current widget or a manager the five outputs are left untouched, so the caller has to
// initialise them.
void GuiMenu::getViewEye(float* eyeX, float* eyeY, float* targetX, float* targetY, float* targetZ) const
{
    GuiWidget* widget = getCurrentWidget();
    if (widget != nullptr && manager_ != nullptr) {
        widget->getTransform().getViewEye(eyeX, eyeY, targetX, targetY, targetZ, manager_->getScreenWidth(),
                                          manager_->getScreenHeight());
    }
}

// Works on both sections and not just the current one, so the one that is off screen is up to date
// when chooseSection switches to it.
void GuiMenu::relayoutSections(bool orientationChanged)
{
    for (GuiMenuSection* section : {landscape_.get(), portrait_.get()}) {
        if (section != nullptr) {
            section->relayout(orientationChanged);
        }
    }
}

void GuiMenu::refreshSections()
{
    for (GuiMenuSection* section : {landscape_.get(), portrait_.get()}) {
        if (section != nullptr) {
            section->refresh();
        }
    }
}

std::int32_t GuiMenu::getSectionCount() const
{
    return (landscape_ != nullptr ? 1 : 0) + (portrait_ != nullptr ? 1 : 0);
}

// The null test matters when both are null: a menu without a current section must not answer true
// for a null argument.
bool GuiMenu::isCurrentSection(const GuiMenuSection* section) const
{
    return current_ != nullptr && current_ == section;
}

GuiWidget* GuiMenu::getCurrentWidget() const
{
    return current_ != nullptr ? current_->getWidget() : nullptr;
}

std::vector<GuiWidget*> GuiMenu::getWidgets() const
{
    std::vector<GuiWidget*> widgets;
    eachWidgetPortraitFirst([&widgets](GuiWidget& widget) { widgets.push_back(&widget); });
    return widgets;
}

void GuiMenu::releaseImageAssets()
{
    eachWidgetPortraitFirst([](GuiWidget& widget) { widget.unloadImages(); });
}

orlet::OlQID GuiMenu::layerNameOf(const GuiMenuSection* section) const
{
    return section != nullptr ? section->getLayerQID() : orlet::OlQID();
}

orlet::OlQID GuiMenu::getPortraitLayerName() const
{
    return layerNameOf(portrait_.get());
}

orlet::OlQID GuiMenu::getLandscapeLayerName() const
{
    return layerNameOf(landscape_.get());
}

// The cast keeps the bit pattern, so a negative argument such as -1 reaches the sections as all 32
// bits set.
void GuiMenu::setWidgetFlags(bool clear, std::int32_t bits)
{
    for (GuiMenuSection* section : {landscape_.get(), portrait_.get()}) {
        if (section != nullptr) {
            section->setWidgetFlags(clear, static_cast<std::uint32_t>(bits));
        }
    }
}

// Clearing updated_ keeps drawSection silent until the first update after activation, so the menu
// is not drawn in a state from before it. Both sections get their transform reset, because
// onOpenStart may yet choose either.
void GuiMenu::activate()
{
    active_ = true;
    updated_ = false;
    for (GuiMenuSection* section : {landscape_.get(), portrait_.get()}) {
        if (section != nullptr) {
            section->resetTransform();
        }
    }
}

// The new state is set before the section and the manager are called, so both see it when they
// query the menu; the other three state entries do the same. The result is the manager's answer,
// false without a manager.
bool GuiMenu::onOpenStart()
{
    state_ = kOpenStart;
    // A menu opens in the section that matches the screen at this moment.
    chooseSection();
    if (current_ != nullptr) {
        current_->onOpenStart();
    }
    return manager_ != nullptr && manager_->notifyMenuOpenStart(this);
}

void GuiMenu::onCloseStart()
{
    state_ = kCloseStart;
    if (current_ != nullptr) {
        current_->onCloseStart();
    }
    if (manager_ != nullptr) {
        manager_->notifyMenuCloseStart(this);
    }
}

void GuiMenu::onOpened()
{
    state_ = kOpened;
    if (current_ != nullptr) {
        current_->onOpened();
    }
    if (manager_ != nullptr) {
        manager_->notifyMenuOpened(this);
    }
}

void GuiMenu::onClosed()
{
    state_ = kClosed;
    if (current_ != nullptr) {
        current_->onClosed();
    }
    // Cleared only after the section's onClosed, so the pending name can still be read during that
    // call, and before the manager's notification, which finds it empty. A name left here would
    // otherwise carry over to the next close.
    pendingAction_ = orlet::OlQID();
    if (manager_ != nullptr) {
        manager_->notifyMenuClosed(this);
    }
}

// Passes the input pair to the manager and returns its answer; without a manager nothing takes the
// input and the result is false.
bool GuiMenu::filterInput(std::uint32_t a, std::uint32_t b)
{
    return manager_ != nullptr && manager_->notifyMenuInput(this, a, b);
}

} // namespace tvn::gui
