#pragma once
// The memory scene's stamp board: the forty hint-corner stamps in a grid
// that follows the screen's shape, the hint-corner character's picture and
// the reward nodes shown at 10, 20, 30 and 40 stamps. A stamp item's button
// or a reward button leaves a request the memory frame turns into a replay.
#include <cstdint>

#include "game/app/menu/MenuBase.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiListComponent.h"

namespace mirel::app::menu {

class MenuBrummelStamp : public MenuBase, public tvn::gui::IGuiButtonBehavior, public tvn::gui::IGuiListBehavior {
public:
    MenuBrummelStamp() : MenuBase("brummel") {}
    ~MenuBrummelStamp() override;

    void onSetup() override;
    void onTerm() override;

    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    // By the decided button's own name: the reward nodes and a stamp item's
    // "t_button".
    void onButtonSignal(tvn::gui::GuiNode* button);
    void onItemCreated(tvn::gui::ListItemComponentNode* item) override;

    // Each -1 while nothing is requested; the reward goes first.
    std::int32_t rewardRequest() const { return rewardrequest_; }
    std::int32_t stampRequest() const { return stamprequest_; }

private:
    void setListening(bool on);

    std::int32_t stamprequest_ = -1;
    std::int32_t rewardrequest_ = -1;
    bool listening_ = false;
};

} // namespace mirel::app::menu
