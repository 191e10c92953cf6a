/*
 * Shows the stamp collection as a grid and records which stamp or reward the reader clicked.
 * onSetup registers the menu as listener and then creates the grid, and onItemCreated fills the
 * items as they are made. Clicks pass through onButtonClicked to onButtonSignal, which stores a
 * zero-based number in stamprequest_ or rewardrequest_, where -1 means no request. onTerm ends the
 * listening while the layout is still bound.
 */
#include "game/app/menu/MenuBrummelStamp.h"

#include <array>
#include <cstdio>

#include "game/app/menu/GalleryProgress.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/services/GameFrameServices.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiListItemComponent.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

constexpr const char* kStampList = "stamp_list";
constexpr std::array<const char*, 4> kRewardNodes = {"reward01", "reward02", "reward03", "reward_final"};
constexpr std::int32_t kStampsPerReward = 10;
// A wide screen lays the forty stamps out 8 across, a tall one 5 across.
constexpr std::int32_t kLongSide = 8;
constexpr std::int32_t kShortSide = 5;

// The item's number of the list item that holds the node, -1 outside one.
std::int32_t itemNumberAround(GuiNode* node)
{
    // The search begins at the node itself and climbs through its parents, so the innermost list
    // item wins.
    for (GuiNode* up = node; up != nullptr; up = up->getParent()) {
        if (tvn::gui::IGuiListItemComponent* item = up->asListItemFace()) {
            return item->getIndex();
        }
    }
    return -1;
}

} // namespace

// Takes the menu off the lists and buttons before it is gone; after onTerm has done so, this does
// nothing.
MenuBrummelStamp::~MenuBrummelStamp()
{
    setListening(false);
}

void MenuBrummelStamp::setListening(bool on)
{
    // The first test keeps the menu from being registered twice. The second means that removal has
    // to happen before releaseLayout clears the layout.
    if (on == listening_ || layout() == nullptr) {
        return;
    }
    view::layoutnodes::forEachNamed(layout(), orlet::OlQID(kStampList), [this, on](GuiNode& node) {
        if (tvn::gui::IGuiListComponent* list = node.asListFace()) {
            on ? list->addBehavior(this) : list->removeBehavior(this);
        }
    });
    on ? layout()->addButtonBehavior(this, orlet::OlQID()) : layout()->removeButtonBehavior(this, orlet::OlQID());
    listening_ = on;
}

void MenuBrummelStamp::onSetup()
{
    const MenuSoundPlayer::ScopedSeMute mute;
    const services::GameFrameServices* game = services::GameFrameServices::installed();
    // A square screen counts as tall, and so does a missing frame service.
    const bool wide = game != nullptr && game->width() > game->height();
    const std::int32_t across = wide ? kLongSide : kShortSide;
    const std::int32_t down = wide ? kShortSide : kLongSide;
    // Listening first: each item is filled as it is made.
    setListening(true);
    view::layoutnodes::forEachNamed(layout(), orlet::OlQID(kStampList), [across, down](GuiNode& node) {
        if (tvn::gui::IGuiListComponent* list = node.asListFace()) {
            list->createItemsGrid(across, down);
            node.relayoutRecursive();
        }
    });
    const std::int32_t owned = gallery::ownedStampCount();
    const std::string picture = gallery::stagePictureName(owned);
    for (const char* name : {"brummel", "brummel_v"}) {
        view::layoutnodes::forEachNamed(layout(), orlet::OlQID(name), [&picture](GuiNode& node) {
            if (tvn::gui::IGuiImageNode* image = node.asImageFace()) {
                image->changeImageAsset(orlet::OlQID(picture.c_str()));
            }
        });
    }
    for (std::size_t k = 0; k < kRewardNodes.size(); ++k) {
        // The thresholds are 10, 20, 30 and 40 stamps: with 25 owned, the first two rewards show
        // and the other two are hidden.
        setNodesVisible(kRewardNodes[k], owned >= static_cast<std::int32_t>(k + 1) * kStampsPerReward);
    }
    // Drops a request left from an earlier opening.
    stamprequest_ = rewardrequest_ = -1;
}

void MenuBrummelStamp::onTerm()
{
    setListening(false);
}

void MenuBrummelStamp::onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID&, std::int32_t,
                                       std::int32_t)
{
    onButtonSignal(button != nullptr ? button->getNode() : nullptr);
}

void MenuBrummelStamp::onButtonSignal(GuiNode* button)
{
    if (button == nullptr) {
        return;
    }
    for (std::size_t k = 0; k < kRewardNodes.size(); ++k) {
        // Rewards are told apart by their own node names, and the position in the table becomes
        // the request: "reward_final" gives 3.
        if (button->getName() == orlet::OlQID(kRewardNodes[k])) {
            rewardrequest_ = static_cast<std::int32_t>(k);
            return;
        }
    }
    if (button->getName() == orlet::OlQID("t_button")) {
        // Buttons in the grid share one name, so the stamp is identified by the list item around
        // the button. The range check drops a button outside a list item, which yields -1.
        const std::int32_t n = itemNumberAround(button);
        if (n >= 0 && n < gallery::kStampCount) {
            stamprequest_ = n;
        }
    }
}

void MenuBrummelStamp::onItemCreated(tvn::gui::ListItemComponentNode* item)
{
    tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    GuiNode* node = face != nullptr ? face->getNode() : nullptr;
    // Without a face the number becomes -1, so the check below covers a missing item, a missing
    // node and grid cells beyond the last stamp.
    const std::int32_t n = face != nullptr ? face->getIndex() : -1;
    if (node == nullptr || n < 0 || n >= gallery::kStampCount) {
        return;
    }
    char number[8];
    // The label counts from one while the index counts from zero: item 0 shows "01".
    std::snprintf(number, sizeof(number), "%02d", static_cast<int>(n + 1));
    MenuApi::setText(node, "num", number);
    const bool owned = gallery::isStampOwned(n);
    // A stamp not yet owned keeps its place and number in the grid, but its item is disabled.
    face->setItemEnabled(owned);
    // Every image of the item shows the stamp, owned or blank.
    MenuApi::setImage(node, nullptr, owned ? "30_stamp_01a" : "30_stamp_00a");
}

} // namespace mirel::app::menu
