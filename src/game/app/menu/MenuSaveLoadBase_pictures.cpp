// The slot pictures: one request in flight across every save and load menu,
// each picture copied once into the item's own texture and the manager's
// copy released at once.
#include <cstring>

#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSaveLoadBase.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"

namespace mirel::app::menu {
namespace {

using saveload::SaveloadManager;

// Shared by every save and load menu: their owners can hold two open.
bool requestInFlight = false;

constexpr const char* kNoPicture = "05_nodata_00a";

} // namespace

bool MenuSaveLoadBase::pictureRequestInFlight()
{
    return requestInFlight;
}

// Touches only items already waiting for an answer, so it never starts a request. The result is
// the shared flag: it can stay true because of another menu's request even when this list has
// none.
bool MenuSaveLoadBase::updateThumbnailLoad()
{
    for (SlotItem& item : items_) {
        if (item.info != nullptr && item.info->loadState == 1) {
            runPictureMachine(*item.info);
        }
    }
    return requestInFlight;
}

// The flag is cleared only if an item of this list holds the request, so closing one menu leaves
// another menu's turn alone.
void MenuSaveLoadBase::releasePictureRequest()
{
    for (SlotItem& item : items_) {
        if (item.info != nullptr && item.info->loadState == 1) {
            requestInFlight = false;
            item.info->loadState = 0;
        }
    }
}

// Items are tried in list order. One that finishes frees the flag within the same pass, so a later
// item can start its request at once.
void MenuSaveLoadBase::runPictureMachines()
{
    for (SlotItem& item : items_) {
        if (item.info != nullptr) {
            runPictureMachine(*item.info);
        }
    }
}

// An item is settled once its picture is shown or given up. Items that want no picture count as
// settled, so an empty list returns true.
bool MenuSaveLoadBase::everyPictureSettled() const
{
    for (const SlotItem& item : items_) {
        if (item.info != nullptr && item.info->wantsPicture) {
            return false;
        }
    }
    return true;
}

// loadState 0 waits for a turn and 1 waits for the manager's answer. Each answer leads back to 0,
// so an item that still wants its picture has to win a new turn.
void MenuSaveLoadBase::runPictureMachine(SavedataInfo& info)
{
    SaveloadManager* saves = SaveloadManager::instance();
    if (saves == nullptr) {
        return;
    }
    if (info.loadState == 0) {
        // Besides the free turn and the idle manager, the item needs a save, a bound list node's
        // holder and no texture yet. A texture already in the holder means there is nothing to
        // load.
        if (info.stage < SavedataInfo::kHasSave || saves->isBusy() || !info.wantsPicture || info.holder == nullptr ||
            info.holder->texture || requestInFlight) {
            return;
        }
        requestInFlight = true;
        saves->requestThumbnail(info.slot, info.type);
        info.loadState = 1;
        return;
    }
    if (saves->isBusy()) {
        return;
    }
    const dravel::fw::db::ThumbnailInfo* record = saves->getThumbnailAccess(info.slot, info.type);
    if (record != nullptr && record->pixels != nullptr && record->pixelLength > 0) {
        applyPicture(info, record);
        info.stage = SavedataInfo::kPictureShown;
        info.wantsPicture = false;
        info.attempts = 0;
        info.pictureShown = true;
    }
    // The count goes up before the compare: five checks without a picture bring it to 5, and the
    // sixth makes 6 > 5 and gives up. A null record is not counted.
    if (record != nullptr && ++info.attempts > kPictureAttempts) {
        info.wantsPicture = false;
        info.attempts = 0;
    }
    // The turn is given back whether or not a picture came, or no other item could ask.
    requestInFlight = false;
    info.loadState = 0;
}

// Needs a holder, which runPictureMachine checked before it made the request.
void MenuSaveLoadBase::applyPicture(SavedataInfo& info, const dravel::fw::db::ThumbnailInfo* record)
{
    SlotPicture& holder = *info.holder;
    tvn::gui::IGuiImageNode* image = MenuApi::findImageNode(holder.node, "img_thumb");
    if (image == nullptr) {
        MIREL_LOG_ERROR("failed to get img node");
        return;
    }
    const char* problem = nullptr;
    if (record == nullptr) {
        problem = "cannot get thumbnail(contextnum=%d)";
    } else if (record->pixels == nullptr) {
        problem = "cannot get thumbnail->img(contextnum=%d)";
    } else if (record->pixelLength < kPictureBytes) {
        problem = "thumbnail size is invalid(contextnum=%d)";
    }
    if (problem != nullptr) {
        MIREL_LOG_WARN(problem, info.slot);
        image->changeImageAsset(orlet::OlQID(kNoPicture));
        return;
    }
    // Exactly 480 x 270 x 4 = 518400 bytes are copied, which the length check above guarantees are
    // there. A longer record is cut to that size.
    holder.pixels = std::make_unique<std::uint8_t[]>(kPictureBytes);
    std::memcpy(holder.pixels.get(), record->pixels, kPictureBytes);
    holder.width = kPictureWidth;
    holder.height = kPictureHeight;
    orlet::dw::OlTexture::create(holder.texture, 0, kPictureWidth, kPictureHeight, holder.pixels.get(),
                                 orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
    image->setTexture(holder.texture, kPictureWidth, kPictureHeight);
    if (holder.node != nullptr) {
        if (tvn::gui::GuiNode* node = MenuApi::findNode(holder.node, "img_thumb")) {
            node->setScale(1.0f, 1.0f);
        }
    }
    // Comes after the copy, because the record's pixels are the manager's and may not be read once
    // released.
    SaveloadManager::instance()->releaseThumbnail(info.slot, info.type);
}

} // namespace mirel::app::menu
