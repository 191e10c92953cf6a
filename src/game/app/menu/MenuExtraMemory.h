#pragma once
// The memory scene's own menu: a button to replay the prologue and the way
// back. Its set-up starts the gallery and extra music.
#include "game/app/menu/MenuBase.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace mirel::app::menu {

class MenuExtraMemory : public MenuBase, public tvn::gui::IGuiButtonBehavior {
public:
    MenuExtraMemory() : MenuBase("memory") {}
    ~MenuExtraMemory() override;

    void onSetup() override;
    void onTerm() override;

    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonSignal(const orlet::OlQID& signal);

    // "jmp_prologue" arrived ("to_back" raises the base's close request).
    bool prologueRequested() const { return prologueRequest_; }

private:
    void setListening(bool on);

    bool prologueRequest_ = false;
    bool listening_ = false;
};

} // namespace mirel::app::menu
