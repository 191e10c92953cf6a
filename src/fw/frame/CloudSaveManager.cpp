// The conversation's steps: 0 takes a request up and blocks input; 1-2
// gather the cloud information; 3-4 the upload-or-download choice; 5-6 the
// confirmation; 7-10 the transfer with its progress message and error
// dialog; 11-13 the reloads and the completion dialog; 14-15 the restart
// notice; 16 a new sign-in after the live service refused the transfer; 17
// releases input and reports.
#include "fw/frame/CloudSaveManager.h"

#include <utility>

#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/online/CloudStorage.h"
#include "dravel/fw/online/KuvManager.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"
#include "purchase/Client.h"

namespace dravel::fw::frame {
namespace {

using menu::MenuApi;

// The progress and restart messages stay up at least this long, so that a
// transfer that ends at once is still seen.
constexpr float kMessageSeconds = 2.0f;
constexpr int kNoCommand = -1;
// The live service refused the transfer as unauthorised (HTTP 401).
constexpr int kErrorUnauthorized = -20401;

CloudSaveManager* g_instance = nullptr;

enum Step : std::uint8_t {
    kWaitRequest = 0,
    kFillInfo = 1,
    kWaitInfo = 2,
    kOpenChoice = 3,
    kWaitChoice = 4,
    kOpenConfirmation = 5,
    kWaitConfirmation = 6,
    kWaitTransfer = 7,
    kHoldProgress = 8,
    kTakeResult = 9,
    kWaitError = 10,
    kReload = 11,
    kOpenCompletion = 12,
    kWaitCompletion = 13,
    kRestartNotice = 14,
    kHoldRestartNotice = 15,
    kWaitSignIn = 16,
    kFinish = 17,
};

bool isNull(const orlet::OlQID& id)
{
    return id.c_str()[0] == '\0';
}

} // namespace

CloudSaveManager::CloudSaveManager(Host& host) : host_(host), self_(std::make_shared<CloudSaveManager*>(this)) {}

CloudSaveManager* CloudSaveManager::instance()
{
    return g_instance;
}

void CloudSaveManager::setInstance(CloudSaveManager* manager)
{
    g_instance = manager;
}

std::string CloudSaveManager::getStorageKind()
{
    return online::cloudStorageKind();
}

bool CloudSaveManager::request(Request request)
{
    if (isBusy()) {
        return false;
    }
    choose_ = request.choose;
    mode_ = choose_ ? 2 : (request.download ? 1 : -1);
    infoOnly_ = request.infoOnly;
    showDialogs_ = request.showDialogs;
    resetBeforeUpload_ = request.resetBeforeUpload;
    restartAfter_ = request.restartAfter;
    onFinished_ = std::move(request.onFinished);
    info_ = {};
    finalSave_ = false;
    return true;
}

void CloudSaveManager::requestFinalSave()
{
    Request upload;
    upload.showDialogs = false;
    if (request(std::move(upload))) {
        finalSave_ = true;
    }
}

void CloudSaveManager::resetInterruptedSave()
{
    if (!saveInterrupted_) {
        return;
    }
    closeDialog();
    host_.releaseInput();
    onFinished_ = nullptr;
    step_ = kWaitRequest;
    mode_ = 0;
    result_ = 0;
    finalSave_ = false;
    saveInterrupted_ = false;
}

bool CloudSaveManager::takeRestartPending()
{
    return std::exchange(restartPending_, false);
}

void CloudSaveManager::update(float seconds)
{
    timer_ += seconds;
    if (step_ != loggedStep_) {
        debugPrint("CloudSaveManager::update step %d %d\n", step_, mode_);
        loggedStep_ = step_;
    }
    switch (step_) {
    case kWaitRequest:
        if (mode_ != 0) {
            // Counted from each conversation's start: a float summed over a
            // long run would lose the steps of a frame.
            timer_ = 0.0f;
            host_.blockInput();
            step_ = infoOnly_ ? kFillInfo : (choose_ ? kOpenChoice : kOpenConfirmation);
        }
        break;
    case kFillInfo:
        fillInfoRecord();
        break;
    case kOpenChoice:
        openChoice();
        break;
    case kWaitChoice:
        takeChoice();
        break;
    case kOpenConfirmation:
        openConfirmation();
        break;
    case kWaitConfirmation:
        startTransfer();
        break;
    case kHoldProgress:
        if (timer_ >= deadline_) {
            abandonStalledCommand();
            step_ = kTakeResult;
        }
        break;
    case kTakeResult:
        takeTransferResult();
        break;
    case kWaitError:
        if (MenuApi::getResult(dialogId_) >= 0) {
            closeDialog();
            step_ = kFinish;
        }
        break;
    case kReload:
        reloadSaveData();
        step_ = kOpenCompletion;
        break;
    case kOpenCompletion:
        openCompletion();
        break;
    case kWaitCompletion:
        // Without a dialog (none asked for, or its message missing) there
        // is no answer to wait for.
        if (showDialogs_ && dialogId_ != kNoDialog && !skipDialogs_ && MenuApi::getResult(dialogId_) == -1) {
            break;
        }
        closeDialog();
        step_ = kRestartNotice;
        break;
    case kRestartNotice:
        if (!restartAfter_) {
            step_ = kFinish;
            break;
        }
        dialogId_ = kNoDialog;
        if (const orlet::OlQID id = MenuApi::findMessage("msg_reboot_sv"); !isNull(id)) {
            dialogId_ = MenuApi::openInformation(id);
        }
        deadline_ = timer_ + kMessageSeconds;
        step_ = kHoldRestartNotice;
        break;
    case kHoldRestartNotice:
        if (timer_ >= deadline_) {
            closeDialog();
            restartRequested_ = true;
            step_ = kFinish;
        }
        break;
    case kFinish:
        finish();
        break;
    default:
        // kWaitInfo, kWaitTransfer and kWaitSignIn: a completion moves on.
        break;
    }
}

std::string CloudSaveManager::messageKey(char modeLetter, const char* suffix) const
{
    return std::string("msg_cl") + modeLetter + suffix + getStorageKind();
}

char CloudSaveManager::modeLetter() const
{
    if (mode_ == 2) {
        return 'c';
    }
    if (mode_ == 1) {
        return 'd';
    }
    return resetBeforeUpload_ ? 'r' : 'u';
}

void CloudSaveManager::closeDialog()
{
    MenuApi::closeMenu(dialogId_);
    dialogId_ = kNoDialog;
}

void CloudSaveManager::fillInfoRecord()
{
    db::Database* database = db::Database::getInstance();
    if (database == nullptr || !database->cloudRequest().isFree()) {
        result_ = kResultNoInfo;
        step_ = kFinish;
        return;
    }
    db::DatabaseRequest& record = database->cloudRequest();
    record.reset();
    record.kind = db::DatabaseRequest::kKindUpload;
    record.forceDownload = 1;
    record.infoOnly = 1;
    record.onComplete = [self = std::weak_ptr(self_)](std::int32_t result, db::CloudDataInfo* info) {
        const auto manager = self.lock();
        if (!manager) {
            return;
        }
        CloudSaveManager& owner = **manager;
        if (info != nullptr) {
            owner.info_ = *info;
        }
        owner.result_ = result < 0 ? result : kResultDone;
        owner.step_ = kFinish;
    };
    step_ = kWaitInfo;
}

void CloudSaveManager::openChoice()
{
    const orlet::OlQID upload = MenuApi::findMessage(messageKey('c', "su_"));
    const orlet::OlQID download = MenuApi::findMessage(messageKey('c', "sd_"));
    if (isNull(upload) || isNull(download)) {
        debugPrint("nothing to do save with cloud save\n");
        step_ = kFinish;
        return;
    }
    dialogId_ = MenuApi::openSelect({upload, download});
    step_ = kWaitChoice;
}

void CloudSaveManager::takeChoice()
{
    const std::int32_t answer = MenuApi::getResult(dialogId_);
    if (answer < 0) {
        return;
    }
    closeDialog();
    if (answer == 0) {
        debugPrint("canceled\n");
        step_ = kFinish;
        return;
    }
    mode_ = answer == 1 ? -1 : 1;
    step_ = kOpenConfirmation;
}

void CloudSaveManager::openConfirmation()
{
    const orlet::OlQID id = MenuApi::findMessage(messageKey(modeLetter(), "cn_"));
    if (isNull(id)) {
        debugPrint("nothing to do save with cloud save\n");
        step_ = kFinish;
        return;
    }
    dialogId_ = showDialogs_ ? MenuApi::openOkCancel(id) : kNoDialog;
    step_ = kWaitConfirmation;
}

void CloudSaveManager::startTransfer()
{
    if (showDialogs_) {
        const std::int32_t answer = skipDialogs_ ? 1 : MenuApi::getResult(dialogId_);
        if (answer == -1) {
            return;
        }
        closeDialog();
        if (answer != 0) {
            step_ = kFinish;
            return;
        }
    }
    step_ = kWaitTransfer;
    deadline_ = timer_ + kMessageSeconds;
    if (const orlet::OlQID id = MenuApi::findMessage(messageKey(modeLetter(), "dp_")); !isNull(id)) {
        dialogId_ = MenuApi::openInformation(id);
    }

    db::Database* database = db::Database::getInstance();
    if (database == nullptr || !database->cloudRequest().isFree()) {
        result_ = kResultRecordBusy;
        step_ = kHoldProgress;
        return;
    }
    db::DatabaseRequest& record = database->cloudRequest();
    record.reset();
    record.forceDownload = 1;
    if (mode_ == 1) {
        record.kind = db::DatabaseRequest::kKindDownload;
    } else {
        record.kind = db::DatabaseRequest::kKindUpload;
        record.resetBeforeUpload = resetBeforeUpload_ ? 1 : 0;
    }
    record.onComplete = [self = std::weak_ptr(self_)](std::int32_t result, db::CloudDataInfo*) {
        if (const auto manager = self.lock()) {
            // Every back-end's success is 0 or more; step 9 tells a result
            // apart from none by its sign, so success is kept as 1.
            (*manager)->result_ = result < 0 ? result : kResultDone;
            (*manager)->step_ = kHoldProgress;
        }
    };
}

void CloudSaveManager::abandonStalledCommand()
{
    // Only a command of this transfer: another owner's request must run on.
    purchase::Client& client = purchase::Client::instance();
    const int command = client.currentOperation();
    if (command == kNoCommand || command != transferCommand_) {
        return;
    }
    // Taken before the abandon, which refuses while a task waits or runs.
    const int taskResult = client.taskResult();
    if (client.abandonOperation(command)) {
        debugPrint("purchase task aborted ret=%d com=%d lasterror=%d\n", -1, command, taskResult);
    }
}

void CloudSaveManager::takeTransferResult()
{
    if (result_ == 0) {
        return;
    }
    closeDialog();
    if (result_ > 0) {
        step_ = kReload;
        return;
    }
    if (finalSave_) {
        // Nobody is left to answer an error dialog: the quitting sub-frame
        // decides whether to ask again.
        saveInterrupted_ = true;
        return;
    }
    kuv::IKuvManager* client = online::kuvManager();
    if (client != nullptr && client->getUser() != nullptr && client->isLoggedIn() && result_ == kErrorUnauthorized) {
        client->loginWithDialog([self = std::weak_ptr(self_)](kuv::KuvEventType) {
            if (const auto manager = self.lock()) {
                // The refusal is dealt with: a cancel of the new
                // confirmation reports 0 like any other cancel.
                (*manager)->result_ = 0;
                (*manager)->step_ = kOpenConfirmation;
            }
        });
        step_ = kWaitSignIn;
        return;
    }
    dialogId_ = MenuApi::openOkError(result_, result_);
    step_ = kWaitError;
}

void CloudSaveManager::reloadSaveData()
{
    const bool replaced = mode_ == 1 || resetBeforeUpload_;
    if (!replaced) {
        restartAfter_ = false;
        return;
    }
    db::Database* database = db::Database::getInstance();
    if (database == nullptr) {
        return;
    }
    // Read before the reloads are queued: the list is read only while the
    // database is not busy.
    const bool thumbnails = !database->getSaveDataThumbnailPairList().empty();
    debugPrint("reload system savedata\n");
    database->loadSaveDataRequest(0, -1);
    if (const std::int32_t contextNum = database->getCurrentContextNum(1); contextNum >= 0) {
        debugPrint("reload game savedata contextnum = %d\n", contextNum);
        database->loadSaveDataRequest(1, contextNum);
    }
    if (thumbnails) {
        debugPrint("reload thumbnails\n");
        database->loadSaveDataThumbnailListRequest();
    }
}

void CloudSaveManager::openCompletion()
{
    if (const db::Database* database = db::Database::getInstance(); database != nullptr && database->isBusy()) {
        return;
    }
    dialogId_ = kNoDialog;
    if (showDialogs_) {
        const orlet::OlQID msgid = MenuApi::findMessage(messageKey(modeLetter(), "dn_"));
        DRAVEL_ASSERT_MSG(!isNull(msgid), "!msgid.isnull()");
        if (!isNull(msgid)) {
            dialogId_ = MenuApi::openOk(msgid);
        }
    }
    step_ = kWaitCompletion;
}

void CloudSaveManager::finish()
{
    host_.releaseInput();
    const std::int32_t outcome = restartRequested_ ? kResultRestart : result_;
    step_ = kWaitRequest;
    mode_ = 0;
    result_ = 0;
    showDialogs_ = false;
    finalSave_ = false;
    if (std::exchange(restartRequested_, false)) {
        restartPending_ = true;
    }
    // Called last, so that the completion may ask for the next conversation.
    if (Completion onFinished = std::move(onFinished_)) {
        onFinished_ = nullptr;
        db::CloudDataInfo info = info_;
        onFinished(outcome, &info);
    }
}

} // namespace dravel::fw::frame
