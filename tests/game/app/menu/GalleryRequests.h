#pragma once
// Raising the gallery menus' requests the way their layouts do: a button's
// signal, the cursor's "on_start" on a button, a stamp item's decision or
// its "t_button". The frames' tests and the menus' own share them.
#include <cstdint>
#include <memory>
#include <string>

#include "../../../../tvngui/src/component/ListItemComponentNode.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/menu/GalleryProgress.h"
#include "game/app/menu/MenuBrummelStamp.h"
#include "game/app/menu/MenuGallery.h"
#include "game/app/menu/MenuGalleryEndingList.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"

namespace dravel::test::galleryrequests {

namespace menu = mirel::app::menu;

// The decide signal of one page's flag (0x1: the cursor reaching a button).
inline void requestPage(menu::MenuGallery& top, std::uint32_t flag)
{
    if (flag == menu::kGalleryRequestCursor) {
        tvn::gui::GuiNode button;
        button.setName(orlet::OlQID("btn_picture"));
        top.onEndAnimation(&button, orlet::OlQID("on_start"));
        return;
    }
    for (const auto& entry : menu::gallery::kGalleryButtons) {
        if (entry.flag == flag) {
            top.onButtonSignal(nullptr, orlet::OlQID(entry.signal));
        }
    }
}

// A detached list item of that name and number, with a "t_button" inside.
class StampItem {
public:
    StampItem(const char* name, std::int32_t number)
    {
        item_.setName(orlet::OlQID(name));
        item_.setGridPlace(0, 0, number);
        button_ = new tvn::gui::GuiNode(nullptr, &item_);
        button_->setName(orlet::OlQID("t_button"));
        item_.appendChild(button_, false);
    }
    tvn::gui::ListItemComponentNode* item() { return &item_; }
    tvn::gui::GuiNode* button() { return button_; }

private:
    tvn::gui::ListItemComponentNode item_;
    tvn::gui::GuiNode* button_ = nullptr;
};

inline void ownStamp(mirel::app::gamedata::zym::GameDataRoot& product, std::int32_t stamp)
{
    product.system.brummelstamp |= std::uint64_t{1} << stamp;
}

// On the ending page: "sel_reward1" … "sel_rewardfinal" by reward number,
// "sel_ending%d" by button number, an owned stamp's item.
inline void chooseReward(menu::MenuGalleryEndingList& page, std::int32_t reward)
{
    page.onButtonSignal(
        orlet::OlQID(reward == 3 ? "sel_rewardfinal" : ("sel_reward" + std::to_string(reward + 1)).c_str()));
}
inline void chooseEndingButton(menu::MenuGalleryEndingList& page, std::int32_t button)
{
    page.onButtonSignal(orlet::OlQID(("sel_ending" + std::to_string(button)).c_str()));
}
inline void chooseStamp(menu::MenuGalleryEndingList& page, std::int32_t stamp)
{
    StampItem item("lit_stamp", stamp);
    page.onItemClicked(item.item());
}

} // namespace dravel::test::galleryrequests
