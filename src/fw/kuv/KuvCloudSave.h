#pragma once
// The live-service client's cloud-save request: its flags as the login's
// save-data steps set them, handed to the root frame's cloud-save manager.
#include <cstdint>

#include "fw/frame/CloudSaveManager.h"

namespace dravel::fw::kuv {

struct CloudSaveRequest {
    frame::CloudSaveManager::Completion onFinished;
    std::uint8_t confirmDialogs = 1;
    std::uint8_t downloadData = 0;
    std::uint8_t resetData = 0;
    std::uint8_t chooseData = 0;
    std::uint8_t showRebootMessage = 0;
    std::uint8_t startDirect = 0;
};

// The manager's request: choosing wins over downloading, neither uploads.
frame::CloudSaveManager::Request toCloudSaveRequest(const CloudSaveRequest& request);

// Sets `manager`'s pending request; false while it runs another.
bool requestCloudSave(frame::CloudSaveManager& manager, const CloudSaveRequest& request);

} // namespace dravel::fw::kuv
