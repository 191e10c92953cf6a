// The patch sub-frame's update: the patch environment, the server-client
// session and its check, the update and maintenance notices, and the patch
// run, one state after another while each moves on at once.
//
// States: 0 media mode; 1 patch environment; 2 session; 3 connection check;
// 4, 6 the road on; 7-8 update notice; 9-10 maintenance notice; 11-12 the
// patch run; 13-14 the error dialog; 15 notice end; 18 the exit code.
#include <string>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/frame/PatchConfig.h"
#include "dravel/fw/frame/VersionChecker.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/platform/AppEnvironment.h"
#include "dravel/fw/platform/ShellOpen.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/frame/patch/PatchFrameHost.h"
#include "fw/frame/patch/SubFramePatch.h"

namespace dravel::fw::frame::patch {
namespace {

// The exit-address buffer holds this many characters and its terminator.
constexpr std::size_t kUpdateAddressMax = 255;
// The maintenance text's buffer, terminator excluded.
constexpr std::size_t kMaintenanceTextMax = 1023;

std::string environmentValue(const PatchInfo* info, const char* section, const char* key)
{
    const util::ConfigFile* environment = info != nullptr ? info->environment.get() : nullptr;
    return environment != nullptr ? environment->getString(section, key, "") : std::string();
}

// The server's control bytes as the notice shows them: 8 breaks the line, 7
// is a blank.
std::string shownMaintenanceText(std::string text)
{
    for (char& c : text) {
        if (c == '\x08') {
            c = '\n';
        } else if (c == '\x07') {
            c = ' ';
        }
    }
    return text;
}

} // namespace

int SubFramePatch::onUpdate(float dt)
{
    if (jobManager_ != nullptr) {
        jobManager_->update();
    }
    if (PatchDownloader* downloader = host_->patchDownloader()) {
        downloader->update(dt);
    }
    menu::MenuApi::update(dt);
    int result = 0;
    for (;;) {
        if (patchState_ != lastLoggedState_) {
            debugPrint("patch state <%d>\n", patchState_);
            lastLoggedState_ = patchState_;
        }
        if (!runState(result)) {
            return result;
        }
    }
}

bool SubFramePatch::runState(int& result)
{
    switch (patchState_) {
    case 0:
        host_->applyMediaMode();
        patchState_ = 1;
        return true;
    case 1:
        return stepPatchInfo();
    case 2:
        return stepSession();
    case 3:
        return stepConnectionCheck();
    case 4:
        errorCode_ = 0;
        patchState_ = 6;
        return true;
    case 6:
        patchState_ = noPatchInformation_ ? 18 : 7;
        return true;
    case 7:
        if (!environmentValue(patchInfo_.get(), "pt", "dl").empty()) {
            openUpdateNotice();
            patchState_ = 8;
        } else {
            patchState_ = 9;
        }
        return true;
    case 8:
    case 10:
        if (!noticeDecided()) {
            return false;
        }
        menu::MenuApi::closeMenu(dialogId_);
        patchState_ = 15;
        return true;
    case 9:
        patchState_ = openMaintenanceNotice() ? 10 : 11;
        return false;
    case 11:
        patchState_ = startDownloader() ? 12 : 18;
        return false;
    case 12:
        // The downloader's callback moves on to 18.
        return false;
    case 13:
        closeDialog();
        dialogId_ = menu::MenuApi::openRetryError(errorCode_, errorCode_);
        patchState_ = 14;
        return false;
    case 14:
        if (!noticeDecided()) {
            return false;
        }
        exitCode_ = kExitError;
        patchState_ = 18;
        return true;
    case 15:
        result = kExitNotice;
        return false;
    default:
        result = exitCode_;
        return false;
    }
}

bool SubFramePatch::stepPatchInfo()
{
    VersionChecker* checker = host_->versionChecker();
    const int answer = checker != nullptr ? checker->requestPatchInfo() : VersionChecker::kNoPatchInformation;
    if (answer == 0) {
        return false;
    }
    if (answer == VersionChecker::kNoPatchInformation) {
        noPatchInformation_ = true;
    }
    closeDialog();
    errorCode_ = 0;
    maintenanceMessage_ = environmentValue(patchInfo_.get(), "gm", "pm").substr(0, kMaintenanceTextMax);
    patchState_ = maintenanceMessage_.empty() ? 2 : 7;
    return true;
}

bool SubFramePatch::stepSession()
{
    // An online application without a purchase server has no session to
    // open; every other opens it, the offline one included.
    const bool noServer = !host_->isOfflineApplication() && host_->purchaseServerAddress().empty();
    if (!noServer && host_->openSession() == 0) {
        return false;
    }
    patchState_ = noPatchInformation_ ? 4 : 3;
    return true;
}

bool SubFramePatch::stepConnectionCheck()
{
    if (!host_->purchaseServerAddress().empty()) {
        const int answer = host_->checkConnection();
        if (answer == 0) {
            return false;
        }
        if (answer < 0) {
            errorCode_ = answer;
            patchState_ = 13;
            return true;
        }
    }
    patchState_ = 4;
    return true;
}

void SubFramePatch::openUpdateNotice()
{
    closeDialog();
    dialogId_ = menu::MenuApi::openOk(orlet::OlQID("msg_prog_update"));
    const std::string address = environmentValue(patchInfo_.get(), "pt", "dl").substr(0, kUpdateAddressMax);
    // The address comes from the server and is opened as the program ends:
    // only one the https opener accepts is kept.
    if (platform::isOpenableUrl(address)) {
        platform::setUpdateUrl(address);
    } else {
        debugPrint("update address <%s> refused: not an https address\n", address.c_str());
    }
}

bool SubFramePatch::openMaintenanceNotice()
{
    if (maintenanceMessage_.empty()) {
        return false;
    }
    maintenanceMessage_ = shownMaintenanceText(maintenanceMessage_);
    closeDialog();
    dialogId_ = menu::MenuApi::openOkText(maintenanceMessage_, false);
    return true;
}

bool SubFramePatch::startDownloader()
{
    PatchDownloader* downloader = host_->patchDownloader();
    if (host_->isOfflineApplication() || !host_->enablePatch() || downloader == nullptr) {
        return false;
    }
    PatchConfig config;
    config.load(host_->dataDirectory());
    downloader->setConfig(config);
    downloader->setCallback(
        [this](api::PatchDownloaderCode code, const std::string&, std::string&) { onDownloaderCode(code); });
    downloader->requestStart();
    startedDownloader_ = true;
    host_->blockInputForRun();
    return true;
}

bool SubFramePatch::noticeDecided()
{
    return host_->isHeadless() || menu::MenuApi::getResult(dialogId_) >= 0;
}

} // namespace dravel::fw::frame::patch
