/*
 * Fills a list of endings with pictures and turns a decided row into a replay request that the
 * owner reads through endingRequest(). onSetup registers this menu as the list's behaviour and
 * then sets the lists up; the item callbacks go through endingOf, so an item that is no ending is
 * ignored. Whether an ending is cleared is asked again in each callback, and it settles both the
 * pictures shown and the answer to a decision.
 */
#include "game/app/menu/MenuEndingList.h"

#include <string>
#include <utility>

#include "game/app/menu/GalleryProgress.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiListItemComponent.h"

namespace mirel::app::menu {
namespace {

using tvn::gui::GuiNode;

constexpr std::int32_t kItemsPerList = 5;

// The item's index when it is one of the five endings, else -1.
std::int32_t endingOf(tvn::gui::ListItemComponentNode* item)
{
    // An item without a face takes the same way out as a bad index: both give -1.
    const tvn::gui::IGuiListItemComponent* face = tvn::gui::listItemFace(item);
    const std::int32_t n = face != nullptr ? face->getIndex() : -1;
    return n >= 0 && n < gallery::kEndingCount ? n : -1;
}

} // namespace

MenuEndingList::~MenuEndingList()
{
    setListening(false);
}

void MenuEndingList::setListening(bool on)
{
    // Without a layout the flag keeps its value, so a later call can still register or remove the
    // behaviour.
    if (on == listening_ || layout() == nullptr) {
        return;
    }
    view::layoutnodes::setAttachmentListBehavior(layout(), this, on);
    listening_ = on;
}

void MenuEndingList::onSetup()
{
    // Lives until the function returns, so it also covers a scroll sound from a selection made
    // while the lists are set up.
    const MenuSoundPlayer::ScopedSeMute mute;
    setListening(true);
    view::layoutnodes::setupAttachmentLists(layout(), kItemsPerList);
    // Reset last, which also drops a request made during the set-up. onTerm leaves the request
    // alone, so it can still be read after the layout has closed.
    endingRequest_ = -1;
}

void MenuEndingList::onTerm()
{
    setListening(false);
}

void MenuEndingList::onListItemSetup(tvn::gui::ListItemComponentNode* item)
{
    const std::int32_t n = endingOf(item);
    if (n < 0) {
        return;
    }
    const gallery::EndingPictures pictures = gallery::endingPictures(n, gallery::isEndingCleared(n));
    // The face needs no null check here: n is 0 or more only when endingOf found one.
    MenuApi::setImage(tvn::gui::listItemFace(item)->getNode(), "end_image", pictures.list.c_str());
}

void MenuEndingList::onListItemDecided(tvn::gui::ListItemComponentNode* item)
{
    const std::int32_t n = endingOf(item);
    if (n < 0) {
        return;
    }
    if (gallery::isEndingCleared(n)) {
        MenuSoundPlayer::instance().playSe(uisound::kTitleDecide);
        endingRequest_ = n;
    } else {
        // A refused ending leaves an earlier request as it was.
        MenuSoundPlayer::instance().playSe(uisound::kError);
    }
}

void MenuEndingList::onListItemSelected(tvn::gui::ListItemComponentNode* item)
{
    const std::int32_t n = endingOf(item);
    if (n < 0) {
        return;
    }
    MenuSoundPlayer::instance().playSe(uisound::kScroll);
    const gallery::EndingPictures pictures = gallery::endingPictures(n, gallery::isEndingCleared(n));
    // The pairs point into `pictures`, which must outlive the loop.
    const std::pair<const char*, const std::string*> titles[] = {{"scenario", &pictures.scenarioTitle},
                                                                 {"ending", &pictures.endingTitle}};
    for (const auto& title : titles) {
        const orlet::OlQID texture(title.second->c_str());
        view::layoutnodes::forEachNamed(layout(), orlet::OlQID(title.first), [&texture](GuiNode& node) {
            if (tvn::gui::IGuiImageNode* image = node.asImageFace()) {
                image->changeImageAsset(texture);
            }
        });
    }
}

} // namespace mirel::app::menu
