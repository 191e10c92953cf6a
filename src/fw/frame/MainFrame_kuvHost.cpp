// The root frame as the live-service client's host: the client's creation
// (asked by the logo sub-frame), what it reads of the frame, its release.
#include "dravel/fw/online/KuvManager.h"
#include "dravel/fw/util/Language.h"
#include "fw/frame/MainFrame_local.h"
#include "fw/kuv/KuvManagerImpl.h"

namespace dravel::fw::frame {

void MainFrameLocal::LogoHostImpl::createKuvManager()
{
    if (online::kuvManager() != nullptr) return;
    frame.kuvClient_ = std::make_unique<kuv::KuvManagerImpl>(frame.kuvHost_);
    online::setKuvManager(frame.kuvClient_.get());
}

void MainFrameLocal::releaseKuvClient()
{
    if (online::kuvManager() == kuvClient_.get()) online::setKuvManager(nullptr);
    kuvClient_.reset();
}

std::int32_t MainFrameLocal::KuvHostImpl::languageIndex()
{
    return getLanguage();
}

kuv::KuvDeviceTexts MainFrameLocal::KuvHostImpl::deviceTexts()
{
    const platform::SystemInfo& info = frame.systemInfo_;
    kuv::KuvDeviceTexts texts;
    // The system information keeps no machine id and no adapter name: the
    // service receives null for both.
    texts.machineVendor = info.manufacturer;
    texts.machineName = info.productName;
    texts.machineModel = info.family;
    texts.osName = info.osVersion;
    texts.osArchitecture = info.cpuArchitecture;
    texts.cpuName = info.cpuType;
    texts.memory = info.memory;
    texts.videoRam = info.videoMemory;
    return texts;
}

} // namespace dravel::fw::frame
