#pragma once
// The gallery's ending page: five ending buttons, the forty hint-corner
// stamps as a list, the hint-corner character's picture (one a ten stamps)
// and the reward buttons shown at 10, 20 and 30 stamps with the final one
// at forty. A decision leaves a request and the element to focus after the
// replay (the product root's return focus); the hosting frame turns the
// request into a replay and, back from it, calls restoreFocus.
#include <cstdint>

#include "game/app/menu/MenuFocusView.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiListComponent.h"

namespace tvn::gui {
class IGuiElement;
}

namespace mirel::app::menu {

class MenuGalleryEndingList : public MenuGalleryPage,
                              public tvn::gui::IGuiButtonBehavior,
                              public tvn::gui::IGuiListBehavior,
                              public tvn::gui::IGuiAnimationBehavior {
public:
    MenuGalleryEndingList() : MenuGalleryPage("endinglist") {}
    ~MenuGalleryEndingList() override;

    void onLoaded() override;
    void onSetup() override;
    void onTerm() override;

    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonSignal(const orlet::OlQID& signal);
    // The stamp list's item set-up and item decision.
    void onItemCreated(tvn::gui::ListItemComponentNode* item) override;
    void onItemClicked(tvn::gui::ListItemComponentNode* item) override;
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}
    void onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next);

    // Consumes the return focus and moves the view's focus to the element
    // it names; answers that element (null when the code names none).
    tvn::gui::GuiNode* restoreFocus();

    // Each -1 while nothing is requested; the host reads the close request,
    // then the reward, the stamp and the ending in that order.
    std::int32_t endingRequest() const { return endingrequest_; }
    std::int32_t rewardRequest() const { return rewardrequest_; }
    std::int32_t stampRequest() const { return stamprequest_; }

private:
    void resetRequests();
    void setUpEndings(tvn::gui::GuiNode& root);
    void setUpStamps(tvn::gui::GuiNode& root);
    void setUpRewards(tvn::gui::GuiNode& root);
    void attachView();
    void setBehaviors(bool on);
    void setInputEnabled(bool enabled);

    bool mutefocussound_ = false;
    std::int32_t endingrequest_ = -1;
    std::int32_t rewardrequest_ = -1;
    std::int32_t stamprequest_ = -1;
    tvn::gui::GuiNode* firstFocus_ = nullptr;
    tvn::gui::IGuiListComponent* stampList_ = nullptr;
    MenuFocusView view_;
    bool behaviorsOn_ = false;
};

} // namespace mirel::app::menu
