#pragma once
// The memory scene's list of the five endings: a cleared ending shows its
// picture and titles and can be chosen for a replay, a locked one shows the
// placeholder pictures and refuses with the error sound.
#include <cstdint>

#include "game/app/menu/MenuBase.h"
#include "tvn/gui/IGuiAttachmentListComponent.h"

namespace mirel::app::menu {

class MenuEndingList : public MenuBase, public tvn::gui::IGuiAttachmentListBehavior {
public:
    MenuEndingList() : MenuBase("ending") {}
    ~MenuEndingList() override;

    void onSetup() override;
    void onTerm() override;

    void onListItemSetup(tvn::gui::ListItemComponentNode* item) override;
    void onListItemDecided(tvn::gui::ListItemComponentNode* item) override;
    void onListItemSelected(tvn::gui::ListItemComponentNode* item) override;

    // The ending (0 to 4) to replay; -1 while none is chosen.
    std::int32_t endingRequest() const { return endingRequest_; }

private:
    void setListening(bool on);

    std::int32_t endingRequest_ = -1;
    bool listening_ = false;
};

} // namespace mirel::app::menu
