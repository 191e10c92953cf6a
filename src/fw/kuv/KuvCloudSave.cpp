/*
 * Turns a live-service request's byte flags into the booleans of the frame's cloud-save manager
 * and submits the result. Any nonzero byte counts as set, and the manager's yes or no goes back to
 * the caller unchanged.
 */
#include "fw/kuv/KuvCloudSave.h"

namespace dravel::fw::kuv {

frame::CloudSaveManager::Request toCloudSaveRequest(const CloudSaveRequest& request)
{
    frame::CloudSaveManager::Request out;
    out.onFinished = request.onFinished;
    // The manager's mode follows from these two: 2 choose, 1 download, -1 upload.
    out.choose = request.chooseData != 0;
    out.download = request.downloadData != 0;
    out.showDialogs = request.confirmDialogs != 0;
    out.resetBeforeUpload = request.resetData != 0;
    out.restartAfter = request.showRebootMessage != 0;
    out.infoOnly = request.startDirect != 0;
    return out;
}

bool requestCloudSave(frame::CloudSaveManager& manager, const CloudSaveRequest& request)
{
    return manager.request(toCloudSaveRequest(request));
}

} // namespace dravel::fw::kuv
