/*
 * Saves and loads one flag text through the save database as small state machines that the caller,
 * or pump, calls again until they finish. Both share operation_ and opStep_, so each refuses with
 * -1 while the other is under way.
 */
#include "fw/frame/SystemFlagStore.h"

#include "dravel/fw/db/Database.h"

namespace dravel::fw::frame {
namespace {

constexpr std::int32_t kSystemData = 0;
constexpr std::int32_t kSystemContext = -1;

} // namespace

db::Database* SystemFlagStore::database() const
{
    return db::Database::getInstance();
}

std::int32_t SystemFlagStore::save()
{
    if (operation_ == kLoading) {
        return -1;
    }
    db::Database* data = database();
    if (!loaded_ || data == nullptr) {
        return 1;
    }
    switch (opStep_) {
    case 0:
        data->setString(kSystemData, kKey, flagText_);
        data->saveSaveDataRequestWithThumbnail(kSystemData, kSystemContext, nullptr);
        operation_ = kSaving;
        opStep_ = 1;
        return 0;
    case 1:
        // Saving takes one step per call: even with an idle database, the request, this check and
        // the final answer 1 need three calls.
        if (!data->isBusy()) {
            opStep_ = 2;
        }
        return 0;
    default:
        operation_ = kIdle;
        opStep_ = 0;
        return 1;
    }
}

std::int32_t SystemFlagStore::load()
{
    if (operation_ == kSaving) {
        return -1;
    }
    db::Database* data = database();
    if (data == nullptr) {
        return 1;
    }
    // Only the database's thread is waited for; the other steps go on in
    // the same call.
    switch (opStep_) {
    case 0:
        data->loadSaveDataRequest(kSystemData, kSystemContext);
        operation_ = kLoading;
        opStep_ = 1;
        [[fallthrough]];
    case 1:
        if (data->isBusy()) {
            return 0;
        }
        opStep_ = 2;
        [[fallthrough]];
    case 2:
        data->getString(kSystemData, kKey, flagText_);
        // From here on save has a text to write; before this it answers 1 without making a
        // request.
        loaded_ = true;
        opStep_ = 3;
        [[fallthrough]];
    default:
        operation_ = kIdle;
        opStep_ = 0;
        return 1;
    }
}

// Only continues what save or load has begun; when idle, it calls neither.
void SystemFlagStore::pump()
{
    if (operation_ == kSaving) {
        save();
    } else if (operation_ == kLoading) {
        load();
    }
}

} // namespace dravel::fw::frame
