// The slot pictures: resources of the game data named by each listed save,
// loaded through the picture source when a menu shows the slot and released
// once the menu has copied them.
#include "game/app/saveload/SaveloadManager.h"

#include "game/app/util/GameLog.h"

namespace mirel::app::saveload {
namespace {

// Turns a slot address into the key of thumbnailList_: {-1, 0} gives 101, {-1, 1} gives 102 and
// {5, 2} gives 5. "No save", {-1, -1}, gives -1, which buildGameDataList never enters, so lookups
// find nothing.
std::int32_t contextOf(std::int32_t slot, std::int32_t type)
{
    if (type == 0 || type == 1) {
        return SaveloadManager::kExSlotContexts[type];
    }
    return slot;
}

} // namespace

const dravel::fw::db::ThumbnailInfo* SaveloadManager::getThumbnailAccess(std::int32_t slot, std::int32_t type) const
{
    if (!listInited_) {
        MIREL_LOG_ERROR("failed to getThumbnailAccess(): gamedatalist not be inited");
        return nullptr;
    }
    const auto found = thumbnailList_.find(contextOf(slot, type));
    if (found == thumbnailList_.end() || found->second.thumbnail == nullptr) {
        MIREL_LOG_ERROR("failed to getThumbnailAccess(): data not found by (%d, %d)", slot, type);
        return nullptr;
    }
    // The record exists as soon as the slot is listed, but its pixels stay null until
    // pollThumbnails has seen the load finish. The list keeps ownership, so the pointer must not
    // be held across clearGameDataList.
    return found->second.thumbnail.get();
}

std::string SaveloadManager::thumbnailFileName(std::int32_t slot, std::int32_t type) const
{
    const auto found = thumbnailList_.find(contextOf(slot, type));
    return found != thumbnailList_.end() ? found->second.fileName : std::string();
}

void SaveloadManager::requestThumbnail(std::int32_t slot, std::int32_t type)
{
    if (thumbnailList_.empty()) {
        MIREL_LOG_WARN("thumblist is empty");
        return;
    }
    const std::int32_t contextnum = contextOf(slot, type);
    const auto found = thumbnailList_.find(contextnum);
    if (found == thumbnailList_.end()) {
        MIREL_LOG_ERROR("thumbinfo not found by contextnum=%d", contextnum);
        return;
    }
    ThumbInfo& thumb = found->second;
    // A picture already there, a load under way or a failed one makes this call do nothing, so a
    // menu may repeat it without starting a second load.
    if (thumb.thumbnail == nullptr || thumb.thumbnail->pixels != nullptr || thumb.loadHandle > 0 || thumb.loadFailed) {
        return;
    }
    // A save from a newer game may name a picture this data lacks; the entry
    // keeps its own name.
    const std::string name = pictures_->exists(thumb.fileName) ? thumb.fileName : std::string(kMissingPicture);
    // Only a handle above 0 counts as a held load; with any other value the entry stays open to
    // another request.
    thumb.loadHandle = pictures_->requestLoad(name, "savethumb", 1);
}

void SaveloadManager::pollThumbnails()
{
    if (!listInited_) {
        return;
    }
    for (auto& [contextnum, thumb] : thumbnailList_) {
        // Only entries with a load still under way are asked about; those that already have pixels
        // are done.
        if (thumb.thumbnail == nullptr || thumb.loadHandle <= 0 || thumb.thumbnail->pixels != nullptr) {
            continue;
        }
        const std::optional<LoadedPicture> loaded = pictures_->findLoaded(thumb.loadHandle);
        if (!loaded) {
            continue;
        }
        if (loaded->pixels == nullptr) {
            // A failed load would otherwise hold its slot's turn for ever.
            pictures_->release(thumb.loadHandle);
            thumb.loadHandle = -1;
            thumb.loadFailed = true;
            continue;
        }
        // The pixels are borrowed, not copied, so the handle stays held after success.
        // releaseThumbnail gives it back once the menu is finished with them.
        thumb.thumbnail->pixels = loaded->pixels;
        thumb.thumbnail->pixelLength = loaded->size;
    }
}

void SaveloadManager::releaseThumbnail(std::int32_t slot, std::int32_t type)
{
    if (thumbnailList_.empty()) {
        MIREL_LOG_WARN("thumblist is empty");
        return;
    }
    const std::int32_t contextnum = contextOf(slot, type);
    // The "no save" address ends here quietly instead of being logged as a missing entry.
    if (contextnum < 0) {
        return;
    }
    const auto found = thumbnailList_.find(contextnum);
    if (found == thumbnailList_.end()) {
        MIREL_LOG_ERROR("thumbinfo not found by contextnum=%d", contextnum);
        return;
    }
    ThumbInfo& thumb = found->second;
    // Cleared before the handle test, because a failed load has already lost its handle in
    // pollThumbnails. This is what lets requestThumbnail try the slot again.
    thumb.loadFailed = false;
    if (thumb.loadHandle > 0) {
        if (thumb.thumbnail != nullptr) {
            // The pixels are the loader's: only the record forgets them.
            thumb.thumbnail->text1[0] = 0;
            thumb.thumbnail->text2[0] = 0;
            thumb.thumbnail->text3[0] = 0;
            thumb.thumbnail->time = 0;
            thumb.thumbnail->pixels = nullptr;
            thumb.thumbnail->pixelLength = 0;
        }
        // Released only after the record has dropped its pixel pointer, so getThumbnailAccess
        // never hands out pixels of a released load. The entry keeps its file name for a later
        // request.
        pictures_->release(thumb.loadHandle);
        thumb.loadHandle = -1;
    }
}

bool SaveloadManager::isThumbnailLoadFailed(std::int32_t slot, std::int32_t type) const
{
    const auto found = thumbnailList_.find(contextOf(slot, type));
    return found != thumbnailList_.end() && found->second.loadFailed;
}

} // namespace mirel::app::saveload
