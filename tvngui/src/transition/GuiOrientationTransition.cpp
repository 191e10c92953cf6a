/*
 * Runs the orientation switch as a chain of stages, with step_ pointing at the one the next step()
 * call executes. start() collects the menus and sets the first stage; each stage then installs its
 * successor, and only the last one returns true. Both fades share elapsed_, so each start stage
 * resets it.
 */
#include "GuiOrientationTransition.h"

#include "tvn/gui/GuiServices.h"
#include "tvn/gui/IGuiManager.h"
#include "tvn/gui/GuiMenu.h"

namespace tvn::gui {

GuiOrientationTransition::GuiOrientationTransition(std::int32_t flags, float time, IGuiManager& manager,
                                                   GuiServices& services)
    : GuiTransitionSet(flags), duration_(time), manager_(&manager), services_(&services)
{
}

// holding_ is true only from stepFadeOutStart() to stepFadeInStart(), so a switch that ran past
// that point has nothing to undo. The services must outlive this object because of this call.
GuiOrientationTransition::~GuiOrientationTransition()
{
    if (holding_) {
        setHold(false);
    }
}

// Until start() has filled the list, no name matches.
bool GuiOrientationTransition::concernsMenu(const orlet::OlQID& name) const
{
    for (const auto& menu : menus_) {
        if (menu->getName() == name) {
            return true;
        }
    }
    return false;
}

void GuiOrientationTransition::start()
{
    menus_.clear();
    for (GuiMenu* menu : manager_->getActiveMenus()) {
        if (menu != nullptr) {
            menus_.emplace_back(menu);
        }
    }
    step_ = &GuiOrientationTransition::stepFadeOutStart;
}

// Before start() this reports false, meaning not finished.
bool GuiOrientationTransition::step(float dt)
{
    return step_ != nullptr && (this->*step_)(dt);
}

void GuiOrientationTransition::setHold(bool hold)
{
    services_->setCrossFadeHold(hold);
    holding_ = hold;
}

void GuiOrientationTransition::applyToAll(float progress) const
{
    for (const auto& menu : menus_) {
        apply(*menu, progress);
    }
}

// The time step is ignored, so the fade starts counting with the following call.
bool GuiOrientationTransition::stepFadeOutStart(float /*dt*/)
{
    setHold(true);
    elapsed_ = 0.0f;
    step_ = &GuiOrientationTransition::stepFadeOut;
    for (const auto& menu : menus_) {
        beginClose(*menu);
    }
    applyToAll(1.0f);
    return false;
}

bool GuiOrientationTransition::stepFadeOut(float dt)
{
    const bool done = advance(elapsed_, duration_, dt);
    applyToAll(1.0f - progressOf(elapsed_, duration_, done));
    if (done) {
        // All menus are closed before the refresh, so the sections change while none of them is
        // shown.
        for (const auto& menu : menus_) {
            endClose(*menu);
        }
        // Every loaded menu, not only the switched ones, takes the new
        // orientation's layout.
        services_->refreshAllMenuSections();
        step_ = &GuiOrientationTransition::stepFadeInStart;
    }
    return false;
}

bool GuiOrientationTransition::stepFadeInStart(float /*dt*/)
{
    setHold(false);
    elapsed_ = 0.0f;
    step_ = &GuiOrientationTransition::stepFadeIn;
    // The section is chosen before the menu opens. Progress 0 is applied last, so it reaches
    // whatever widget is current by then.
    for (const auto& menu : menus_) {
        reselectSection(*menu);
        beginOpen(*menu);
    }
    applyToAll(0.0f);
    return false;
}

bool GuiOrientationTransition::stepFadeIn(float dt)
{
    const bool done = advance(elapsed_, duration_, dt);
    applyToAll(progressOf(elapsed_, duration_, done));
    // The fully shown state is applied in this call, and endOpen() follows one call later.
    if (done) {
        step_ = &GuiOrientationTransition::stepFadeInEnd;
    }
    return false;
}

bool GuiOrientationTransition::stepFadeInEnd(float /*dt*/)
{
    for (const auto& menu : menus_) {
        endOpen(*menu);
    }
    return true;
}

} // namespace tvn::gui
