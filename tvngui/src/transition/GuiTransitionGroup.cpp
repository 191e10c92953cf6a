/*
 * Advances a set of owned requests, either the first remaining one or all of them per step. step()
 * and carryOut() both prepare the requests once, raise stepping_ for the pass and erase the marked
 * slots afterwards. Requests have to be added before the first of these calls, since later ones
 * would miss createTransitions().
 */
#include "GuiTransitionGroup.h"

#include <algorithm>

namespace tvn::gui {

namespace {
constexpr std::size_t kRequestRoom = 5;
} // namespace

GuiTransitionGroup::GuiTransitionGroup(Mode mode) : mode_(mode)
{
    slots_.reserve(kRequestRoom);
}

void GuiTransitionGroup::add(std::unique_ptr<GuiTransitionSet> request)
{
    slots_.push_back({std::move(request)});
}

void GuiTransitionGroup::prepare()
{
    if (started_) {
        return;
    }
    // Set before the loop, so a nested call returns at once.
    started_ = true;
    for (Slot& slot : slots_) {
        slot.request->createTransitions();
    }
}

void GuiTransitionGroup::stepSlot(std::size_t index, float dt)
{
    // Indexed: the vector stays in place while stepping, but the reference
    // must not outlive a later reallocation.
    if (!slots_[index].removed && slots_[index].request->step(dt)) {
        slots_[index].removed = true;
    }
}

bool GuiTransitionGroup::step(float dt)
{
    prepare();
    stepping_ = true;
    if (mode_ == Mode::Sequential) {
        const auto first = std::find_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.removed; });
        if (first != slots_.end()) {
            stepSlot(static_cast<std::size_t>(first - slots_.begin()), dt);
        }
    } else {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            stepSlot(i, dt);
        }
    }
    stepping_ = false;
    purge();
    return slots_.empty();
}

// The mode plays no part here. Each request gets a single step, so it has to finish in that one,
// as a GuiTransitionRequest of duration 0 does.
void GuiTransitionGroup::carryOut()
{
    prepare();
    stepping_ = true;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        stepSlot(i, 0.0f);
    }
    stepping_ = false;
    purge();
}

// Marked slots count as gone, so the answer is right even in the middle of a step.
bool GuiTransitionGroup::isEmpty() const
{
    return std::none_of(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.removed; });
}

void GuiTransitionGroup::purge()
{
    std::erase_if(slots_, [](const Slot& slot) { return slot.removed; });
}

} // namespace tvn::gui
