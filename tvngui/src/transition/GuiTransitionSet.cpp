#include "tvn/gui/GuiTransitionSet.h"

#include <cmath>
#include <limits>

#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"

namespace tvn::gui {

GuiTransitionSet::~GuiTransitionSet() = default;

void GuiTransitionSet::createTransitions()
{
    if ((flags_ & kAlpha) != 0) {
        transitions_.push_back(std::make_unique<GuiAlphaEffect>());
    }
    if ((flags_ & kSlideLeft) != 0) {
        transitions_.push_back(std::make_unique<GuiSlideEffect>(GuiSlideEffect::From::Left));
    }
    if ((flags_ & kSlideRight) != 0) {
        transitions_.push_back(std::make_unique<GuiSlideEffect>(GuiSlideEffect::From::Right));
    }
    if ((flags_ & kSlideTop) != 0) {
        transitions_.push_back(std::make_unique<GuiSlideEffect>(GuiSlideEffect::From::Top));
    }
    if ((flags_ & kSlideBottom) != 0) {
        transitions_.push_back(std::make_unique<GuiSlideEffect>(GuiSlideEffect::From::Bottom));
    }
    start();
}

void GuiTransitionSet::block(GuiMenu& menu) const
{
    // The manager's hold leaves menus touchable while they move.
    const GuiManager* manager = menu.getManager();
    if (manager == nullptr || !manager->isTransitionInputHold()) {
        menu.setWidgetFlags(false, kInputBlockBit);
    }
}

void GuiTransitionSet::beginOpen(GuiMenu& menu) const
{
    block(menu);
    if (!silent_) {
        menu.onOpenStart();
    }
}

void GuiTransitionSet::endOpen(GuiMenu& menu) const
{
    menu.setOpen(true);
    if (!silent_) {
        menu.onOpened();
    }
    menu.setWidgetFlags(true, kInputBlockBit);
}

void GuiTransitionSet::beginClose(GuiMenu& menu) const
{
    block(menu);
    if (!silent_) {
        menu.onCloseStart();
    }
}

void GuiTransitionSet::endClose(GuiMenu& menu) const
{
    // No unblock: a closed menu takes no input until its next opening ends.
    menu.setOpen(false);
    if (!silent_) {
        menu.onClosed();
    }
}

void GuiTransitionSet::reselectSection(GuiMenu& menu) const
{
    if (!silent_) {
        menu.chooseSection();
    }
}

void GuiTransitionSet::apply(GuiMenu& menu, float progress) const
{
    for (const auto& effect : transitions_) {
        effect->apply(menu, progress);
    }
}

float GuiTransitionSet::progressOf(float elapsed, float duration, bool done)
{
    if (done || duration < std::numeric_limits<float>::min()) {
        return 1.0f;
    }
    return elapsed / duration;
}

bool GuiTransitionSet::advance(float& elapsed, float duration, float dt)
{
    elapsed += dt;
    if (elapsed > duration || std::isnan(duration)) {
        elapsed = duration;
        return true;
    }
    return false;
}

} // namespace tvn::gui
