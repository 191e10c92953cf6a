/*
 * Holds the busy flag and the records handed to save in one function-local state, in call order
 * and without dropping duplicates.
 */
#include "game/app/krkrz/KagSaveStandIn.h"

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

void SaveloadManager::save(const SaveRecord& record)
{
    saveState().saves.push_back(record);
}

// The reference is to the live list, so a later save or clear changes what the caller sees.
const std::vector<SaveRecord>& SaveloadManager::saves()
{
    return saveState().saves;
}

void SaveloadManager::clear()
{
    saveState() = SaveState();
}

} // namespace mirel::app::menu
