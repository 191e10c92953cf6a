/*
 * Turns a set of flag bits into effect objects and moves a menu through its opening and closing
 * states on behalf of the derived requests. createTransitions builds the effect list before it
 * calls start; later steps can feed advance's result into progressOf and hand that value to apply.
 * The input block laid down when an opening or closing begins is lifted by endOpen alone. The
 * silent flag mutes the calls on the menu, but not its open flag or the block.
 */
#include "GuiTransitionSet.h"

#include <cmath>
#include <limits>
#include <utility>

#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiMenu.h"

namespace tvn::gui {

GuiTransitionSet::~GuiTransitionSet() = default;

std::int32_t GuiTransitionSet::flagOfWord(std::string_view word)
{
    static constexpr std::pair<std::string_view, std::int32_t> kWords[] = {
        {"alpha", kAlpha},         {"slide", kSlide},     {"slideright", kSlideRight},
        {"slideleft", kSlideLeft}, {"slideup", kSlideUp}, {"slidedown", kSlideDown},
    };
    for (const auto& [text, flag] : kWords) {
        if (word == text) {
            return flag;
        }
    }
    return 0;
}

// Effects are appended, so this is meant to run once per set. Flags 5 (kAlpha and kSlideRight)
// give the alpha effect, then a slide from the left. start comes last because it may already apply
// them.
void GuiTransitionSet::createTransitions()
{
    if ((flags_ & kAlpha) != 0) {
        transitions_.push_back(std::make_unique<GuiAlphaTransition>());
    }
    // kSlide is kept in the flags but has no transition of its own.
    constexpr std::pair<std::int32_t, std::int32_t> kSlides[] = {
        {kSlideRight, GuiSlideTransition::kFromLeft},
        {kSlideLeft, GuiSlideTransition::kFromRight},
        {kSlideUp, GuiSlideTransition::kFromTop},
        {kSlideDown, GuiSlideTransition::kFromBottom},
    };
    for (const auto& [flag, kind] : kSlides) {
        if ((flags_ & flag) != 0) {
            transitions_.push_back(std::make_unique<GuiSlideTransition>(kind));
        }
    }
    start();
}

void GuiTransitionSet::block(GuiMenu& menu) const
{
    // The manager's hold leaves menus touchable while they move.
    const GuiServices* manager = menu.getServices();
    if (manager == nullptr || !manager->isTransitionInputHold()) {
        // false sets the bit here; endOpen passes true to clear it.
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
    // onOpened finds the menu already flagged open but still blocked for input.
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

// With a duration of 1.0, elapsed 0.9 and dt 0.25 give 1.15, which is clamped to 1.0 and reported
// as done. A duration of 0 is done on the first call.
bool GuiTransitionSet::advance(float& elapsed, float duration, float dt)
{
    elapsed += dt;
    if (elapsed >= duration || std::isnan(duration)) {
        elapsed = duration;
        return true;
    }
    return false;
}

} // namespace tvn::gui
