/*
 * Opens or closes one menu, either within a single step or as a fade over several. start() picks
 * the path from the duration, and step_ then holds the stage to run next. The animated path goes
 * through a start stage, a rise or fall and a finish stage. The stages dereference menu_, so it
 * must not be null once stepping begins.
 */
#include "GuiTransitionRequest.h"

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiMenu.h"

namespace tvn::gui {

GuiTransitionRequest::GuiTransitionRequest(GuiMenu* menu, std::int32_t flags, float time, std::int32_t kind)
    : GuiTransitionSet(flags), menu_(menu), kind_(kind), duration_(time)
{
}

bool GuiTransitionRequest::concernsMenu(const orlet::OlQID& name) const
{
    return menu_ && menu_->getName() == name;
}

void GuiTransitionRequest::start()
{
    // A NaN differs from 0 and so animates.
    step_ = duration_ != 0.0f ? &GuiTransitionRequest::stepAnimatedStart : &GuiTransitionRequest::stepImmediate;
}

// Reports not finished as long as start() has not chosen a stage.
bool GuiTransitionRequest::step(float dt)
{
    return step_ != nullptr && (this->*step_)(dt);
}

void GuiTransitionRequest::logBadKind(float dt) const
{
    orlet::OlLogger::error("[tvngui] 未解決のTrasitionDirection (kind %d, dt %f)", kind_, static_cast<double>(dt));
}

// Begin, final state and end happen in one call, which lets a group carry the request out with a
// single step. An unknown kind is logged and also counts as finished, so it cannot block its
// group.
bool GuiTransitionRequest::stepImmediate(float dt)
{
    switch (kind_) {
    case kOpen:
        beginOpen(*menu_);
        apply(*menu_, 1.0f);
        endOpen(*menu_);
        break;
    case kClose:
        beginClose(*menu_);
        apply(*menu_, 0.0f);
        endClose(*menu_);
        break;
    default:
        logBadKind(dt);
        break;
    }
    return true;
}

// Shows the starting state and leaves dt uncounted; the fade advances from the next call on.
bool GuiTransitionRequest::stepAnimatedStart(float dt)
{
    elapsed_ = 0.0f;
    switch (kind_) {
    case kOpen:
        beginOpen(*menu_);
        step_ = &GuiTransitionRequest::stepRise;
        apply(*menu_, 0.0f);
        return false;
    case kClose:
        beginClose(*menu_);
        step_ = &GuiTransitionRequest::stepFall;
        apply(*menu_, 1.0f);
        return false;
    default:
        logBadKind(dt);
        return true;
    }
}

bool GuiTransitionRequest::stepRise(float dt)
{
    const bool done = advance(elapsed_, duration_, dt);
    apply(*menu_, progressOf(elapsed_, duration_, done));
    // The end value has just been applied, but endOpen() waits for the next call, so the menu
    // stays fully shown for one step first.
    if (done) {
        step_ = &GuiTransitionRequest::stepFinish;
    }
    return false;
}

bool GuiTransitionRequest::stepFall(float dt)
{
    const bool done = advance(elapsed_, duration_, dt);
    // Runs from 1 down to 0: a progress of 0.25 leaves the menu at 0.75.
    apply(*menu_, 1.0f - progressOf(elapsed_, duration_, done));
    if (done) {
        step_ = &GuiTransitionRequest::stepFinish;
    }
    return false;
}

bool GuiTransitionRequest::stepFinish(float /*dt*/)
{
    // Only the two valid kinds get this far, as stepAnimatedStart() ends the request for others,
    // so the else branch means closing.
    if (kind_ == kOpen) {
        endOpen(*menu_);
    } else {
        endClose(*menu_);
    }
    return true;
}

} // namespace tvn::gui
