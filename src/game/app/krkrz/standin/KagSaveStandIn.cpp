/*
 * Keeps a process-wide log of save requests and a settable busy flag, and passes a request on to
 * writeGameData when its target is in range. The save calls differ in their target and in whether
 * system data goes along. The record is appended first, so a request with an out-of-range target
 * still shows in saves().
 */
#include "game/app/krkrz/standin/KagSaveStandIn.h"

namespace mirel::app::menu {
namespace {

struct SaveState {
    bool busy = false;
    std::vector<SaveRecord> saves;
};

SaveState& saveState()
{
    static SaveState state;
    return state;
}

} // namespace

bool SaveloadManager::isBusy()
{
    return saveState().busy;
}

void SaveloadManager::setBusy(bool busy)
{
    saveState().busy = busy;
}

void SaveloadManager::saveGameDataAsyncToExSlot(std::int32_t type, const ThumbnailInfo& info, bool flush)
{
    saveState().saves.push_back({-1, type, info, false, flush});
    // The type indexes kExSlotContexts, so 0 is written to context 101 and 1 to context 102;
    // another type is recorded only.
    if (type == 0 || type == 1) {
        writeGameData(kExSlotContexts[type], info, false, flush);
    }
}

void SaveloadManager::saveGameAndSystemDataAsyncToExSlot(std::int32_t type, const ThumbnailInfo& info, bool flush)
{
    saveState().saves.push_back({-1, type, info, true, flush});
    if (type == 0 || type == 1) {
        writeGameData(kExSlotContexts[type], info, true, flush);
    }
}

void SaveloadManager::saveGameDataAsync(std::int32_t slot, const ThumbnailInfo& info, bool flush)
{
    saveState().saves.push_back({slot, 2, info, false, flush});
    if (slot >= 0 && slot < kSlotCount) {
        writeGameData(slot, info, false, flush);
    }
}

void SaveloadManager::saveGameAndSystemDataAsync(std::int32_t slot, const ThumbnailInfo& info, bool flush)
{
    saveState().saves.push_back({slot, 2, info, true, flush});
    if (slot >= 0 && slot < kSlotCount) {
        writeGameData(slot, info, true, flush);
    }
}

const std::vector<SaveRecord>& SaveloadManager::saves()
{
    return saveState().saves;
}

void SaveloadManager::clear()
{
    // References to single records taken from saves() dangle after this.
    saveState() = SaveState();
}

} // namespace mirel::app::menu
