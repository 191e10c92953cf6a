#pragma once
// After the screen orientation changed: fades every active menu out, closes
// it, lets the manager refresh the sections of all its loaded menus, chooses
// each menu's section again and fades it back in. Each half lasts the
// duration; the manager's cross-fade hold covers the fade-out.
#include <cstdint>
#include <vector>

#include "orlet/OlDwResource.h"
#include "tvn/gui/GuiMenu.h"
#include "GuiTransitionSet.h"

namespace tvn::gui {

class GuiServices;
class IGuiManager;

class GuiOrientationTransition final : public GuiTransitionSet {
public:
    GuiOrientationTransition(std::int32_t flags, float time, IGuiManager& manager, GuiServices& services);
    // Switches the cross-fade hold off when it is destroyed while holding it,
    // so a cancelled switch does not suppress drawing for good.
    ~GuiOrientationTransition() override;

    // Takes the manager's active menus at this moment, keeping each alive
    // while behaviour events the switch sends may unload it.
    void start() override;
    bool step(float dt) override;
    bool concernsMenu(const orlet::OlQID& name) const override;

private:
    using StepFunction = bool (GuiOrientationTransition::*)(float);

    bool stepFadeOutStart(float dt);
    bool stepFadeOut(float dt);
    bool stepFadeInStart(float dt);
    bool stepFadeIn(float dt);
    bool stepFadeInEnd(float dt);
    void applyToAll(float progress) const;
    void setHold(bool hold);

    std::vector<orlet::dw::OlRefPtr<GuiMenu>> menus_;
    float duration_;
    float elapsed_ = 0.0f;
    StepFunction step_ = nullptr;
    IGuiManager* manager_;
    GuiServices* services_;
    bool holding_ = false;
};

} // namespace tvn::gui
