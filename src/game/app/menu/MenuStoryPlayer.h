#pragma once
// The strip of play controls over the story ("play"): its key-signal icons,
// and the auto, fast and skip switches its buttons name.
#include <cstdint>

#include "game/app/menu/MenuBase.h"
#include "orlet/OlQID.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace mirel::app::menu {

class MenuStoryPlayer : public MenuBase, public tvn::gui::IGuiButtonBehavior {
public:
    MenuStoryPlayer() : MenuBase("play") {}
    ~MenuStoryPlayer() override;

    // UI sounds muted meanwhile: the button behaviour, and "menu_signal" as
    // the signal row, laid out and shown.
    void onSetup() override;
    void onTerm() override;
    void setLocalizedTextures(bool on) override;

    // "auto" switches auto play over; "fast" toggles the scenario's fast
    // flag and "skip" sets its skip flag, both only while a scenario runs
    // that does not lock its play mode. Any other name is ignored.
    void onSignal(const orlet::OlQID& name);
    // The strip's buttons carry the signal names as their action parameter.
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;

private:
    bool behaviorOn_ = false;
};

} // namespace mirel::app::menu
