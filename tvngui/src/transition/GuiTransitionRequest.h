#pragma once
// Opens or closes one menu, animated over a time or at once when the time is
// 0. An animated request applies its first value on its first step, its last
// value (exactly 1 or 0) in the step that reaches the duration, and calls its
// end hook one step later.
#include <cstdint>

#include "orlet/OlDwResource.h"
#include "tvn/gui/GuiMenu.h"
#include "GuiTransitionSet.h"

namespace tvn::gui {

class GuiTransitionRequest final : public GuiTransitionSet {
public:
    static constexpr std::int32_t kOpen = 0;
    static constexpr std::int32_t kClose = 1;

    // The request keeps the menu alive: a behaviour event it sends may
    // unload the menu while the step still has work to do on it.
    GuiTransitionRequest(GuiMenu* menu, std::int32_t flags, float time, std::int32_t kind);

    void start() override;
    bool step(float dt) override;
    GuiMenu* getMenu() const override { return menu_.get(); }
    bool concernsMenu(const orlet::OlQID& name) const override;

    std::int32_t getKind() const { return kind_; }
    float getDuration() const { return duration_; }

private:
    using StepFunction = bool (GuiTransitionRequest::*)(float);

    bool stepImmediate(float dt);
    bool stepAnimatedStart(float dt);
    bool stepRise(float dt);
    bool stepFall(float dt);
    bool stepFinish(float dt);
    void logBadKind(float dt) const;

    orlet::dw::OlRefPtr<GuiMenu> menu_;
    StepFunction step_ = nullptr;
    std::int32_t kind_;
    float elapsed_ = 0.0f;
    float duration_;
};

} // namespace tvn::gui
