#pragma once
// The boot sub-frame "DEBUG-PATCH": after the logo it fetches the patch
// environment, shows an application-update or maintenance notice when one
// is due (and ends the program), opens and checks the server-client session,
// and, online with patching enabled, runs the patch downloader to its end.
// The display is held on while it exists.
//
// Exit codes of onUpdate: 1 patching over or not wanted, 2 after the error
// dialog of the connection check, -1 after a notice (the update address, if
// any, is opened as the program ends).
#include <cstdint>
#include <memory>
#include <string>

#include "dravel/fw/frame/FrameBase.h"
#include "fw/frame/PatchDownloader.h"
#include "fw/frame/SystemDialogBehavior.h"

namespace dravel::fw::thread {
class JobManager;
} // namespace dravel::fw::thread

namespace dravel::fw::frame::patch {

class PatchFrameHost;

class SubFramePatch final : public FrameBase, public SystemDialogBehavior {
public:
    static constexpr std::int32_t kExitDone = 1;
    static constexpr std::int32_t kExitError = 2;
    static constexpr std::int32_t kExitNotice = -1;

    // `host`: null takes the root frame's at the first initialisation step.
    explicit SubFramePatch(PatchFrameHost* host = nullptr);
    ~SubFramePatch() override;

    int onInitialize() override;
    int onUpdate(float dt) override;
    int onTerminate() override;
    // The runner's call before termination: the downloader's jobs abort.
    void onUpdateEnded() override;

    // What the downloader tells the sub-frame: its run's end moves it on.
    void onDownloaderCode(api::PatchDownloaderCode code);

    std::int32_t patchState() const { return patchState_; }

private:
    // One state of onUpdate: true to run the next one in the same call,
    // false to return `result`.
    bool runState(int& result);
    bool stepPatchInfo();
    bool stepSession();
    bool stepConnectionCheck();
    void openUpdateNotice();
    bool openMaintenanceNotice();
    bool startDownloader();
    // True once the dialog is decided (at once without a display).
    bool noticeDecided();
    void closeDialog();
    void shutDownJobs();

    PatchFrameHost* host_;
    std::int8_t initState_ = 0;
    std::int8_t termState_ = 0;
    std::int8_t patchState_ = 0;
    std::int16_t lastLoggedState_ = -1;
    bool noPatchInformation_ = false;
    bool startedDownloader_ = false;
    std::int32_t errorCode_ = 0;
    std::int32_t dialogId_ = -1;
    std::int32_t exitCode_ = kExitDone;
    std::shared_ptr<PatchInfo> patchInfo_;
    // The applied list's digest, as the "sf_patch" worker computed it.
    PatchDownloader::ListDigest listDigest_{};
    std::string maintenanceMessage_;
    thread::JobManager* jobManager_ = nullptr;
};

} // namespace dravel::fw::frame::patch
