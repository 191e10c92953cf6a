// The cloud request record: the cloud-save conversation fills it on the main
// thread, and updateCloudSave turns it into one of requests 7 to 11 every
// frame, waits for it and hands the outcome to the record's completion.
#include <utility>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/util/StringUtil.h"

namespace dravel::fw::db {
namespace {

enum CloudStep : std::uint8_t {
    kStepIdle = 0,
    kStepQueueInfo = 1,
    kStepWaitInfo = 2,
    kStepQueueUpload = 3,
    kStepWaitUpload = 4,
    kStepQueueDownload = 5,
    kStepWaitDownload = 6,
    kStepComplete = 8,
};

} // namespace

void DatabaseRequest::reset()
{
    kind = kKindNone;
    step = kStepIdle;
    forceDownload = 0;
    resetBeforeUpload = 0;
    infoOnly = 0;
    result = 0;
    onComplete = nullptr;
    info = CloudDataInfo{};
}

std::string Database::getCloudUdatPath() const
{
    int count = 0;
    return StringUtil::replaceAll(count, containerPath_, "_rel", "");
}

void Database::updateCloudSave(float seconds)
{
    DatabaseRequest& record = cloudRequest_;
    record.timer += seconds;
    // A request that cannot be queued ends at once with the queue-full code.
    const auto queue = [&record, this](std::int32_t type, CloudDataInfo* info, std::uint8_t waitStep) {
        const std::int32_t id = queueCloudRequest(type, &record.result, info);
        if (id < 0) {
            record.result = kResultCloudQueueFull;
            record.step = kStepComplete;
            return;
        }
        record.requestId = id;
        record.step = waitStep;
    };
    switch (record.step) {
    case kStepIdle:
        if (record.infoOnly != 0) {
            record.step = kStepQueueInfo;
        } else if (record.kind == DatabaseRequest::kKindUpload) {
            record.step = kStepQueueUpload;
        } else if (record.kind == DatabaseRequest::kKindDownload) {
            record.step = kStepQueueDownload;
        }
        break;
    case kStepQueueInfo:
        queue(kRequestCloudInfo, &record.info, kStepWaitInfo);
        break;
    case kStepQueueUpload:
        queue(record.resetBeforeUpload != 0 ? kRequestCloudResetUpload : kRequestCloudUpload, nullptr, kStepWaitUpload);
        break;
    case kStepQueueDownload:
        queue(record.forceDownload != 0 ? kRequestCloudDownloadForced : kRequestCloudDownload, nullptr,
              kStepWaitDownload);
        break;
    case kStepWaitInfo:
    case kStepWaitUpload:
    case kStepWaitDownload:
        if (!isRequestPending(record.requestId)) record.step = kStepComplete;
        break;
    case kStepComplete: {
        // The record is free before the completion runs, so that it may fill
        // the record again at once.
        DatabaseRequest::Completion completion = std::move(record.onComplete);
        const std::int32_t result = record.result;
        CloudDataInfo info = record.info;
        record.reset();
        if (completion) completion(result, &info);
        break;
    }
    default:
        break;
    }
}

} // namespace dravel::fw::db
