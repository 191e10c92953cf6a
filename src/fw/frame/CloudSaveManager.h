#pragma once
// One cloud-save conversation with the player at a time: upload the local
// save container, download the cloud copy, let the player choose between the
// two, or only fetch the cloud information. The manager shows the system
// dialogs, hands the transfer to the save database's cloud request record,
// reloads the save contexts after a download and reports the outcome to the
// requester's completion. The root frame owns one and steps it every frame;
// main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dravel/fw/db/Database.h"

namespace dravel::fw::frame {

class CloudSaveManager {
public:
    using Completion = std::function<void(std::int32_t result, db::CloudDataInfo* info)>;

    // Outcomes besides the transfer's own codes (negative) and a cancel (0).
    static constexpr std::int32_t kResultDone = 1;
    static constexpr std::int32_t kResultRecordBusy = -13006;
    static constexpr std::int32_t kResultRestart = -13008;
    static constexpr std::int32_t kResultNoInfo = -13009;

    // What the live service's client and the account sub-frame ask for.
    struct Request {
        Completion onFinished;
        // Let the player choose between upload and download first.
        bool choose = false;
        // Download; otherwise upload.
        bool download = false;
        // Only gather the cloud information (no dialogs, no transfer).
        bool infoOnly = false;
        // Ask before and report after the transfer with dialogs.
        bool showDialogs = true;
        // Upload an emptied container, then reload the contexts.
        bool resetBeforeUpload = false;
        // Show the restart notice at the end and ask for a restart.
        bool restartAfter = false;
    };

    // What the manager needs of the root frame.
    class Host {
    public:
        // Raises the input block and clears the input state.
        virtual void blockInput() = 0;
        // Lowers the input block by one, never below 0.
        virtual void releaseInput() = 0;

    protected:
        virtual ~Host() = default;
    };

    explicit CloudSaveManager(Host& host);
    CloudSaveManager(const CloudSaveManager&) = delete;
    CloudSaveManager& operator=(const CloudSaveManager&) = delete;

    // The root frame's manager; null while there is none.
    static CloudSaveManager* instance();
    static void setInstance(CloudSaveManager* manager);

    // The cloud back-end in use (three letters, see online::cloudStorageKind).
    static std::string getStorageKind();

    // Takes up `request` at the next update; false, changing nothing, while
    // another conversation runs.
    bool request(Request request);
    bool isBusy() const { return mode_ != 0; }
    // The conversation taken up: 2 choose, 1 download, -1 upload, 0 none.
    std::int32_t mode() const { return mode_; }
    // One step of the conversation; `seconds` since the last update.
    void update(float seconds);
    bool isAutoSaveDisabled() const { return false; }

    // The application sub-frame stops the waits for dialog answers (a
    // confirmation counts as declined).
    void setSkipDialogs(bool skip) { skipDialogs_ = skip; }
    // The application sub-frame takes the restart a finished conversation
    // asked for; true once per request.
    bool takeRestartPending();
    // The final save on quit: an upload without dialogs, taken up at the
    // next update; nothing while a conversation runs.
    void requestFinalSave();
    // The final save's transfer failed: the manager holds at its result
    // step until resetInterruptedSave.
    bool isSaveInterrupted() const { return saveInterrupted_; }
    // Idle again after an interrupted final save: the step state, the
    // completion and the input block the conversation raised.
    void resetInterruptedSave();
    // The server-client command the cloud transfer started, which a stalled
    // transfer may abandon; -1 for none. No back-end starts one yet.
    void setTransferCommand(int command) { transferCommand_ = command; }

private:
    static constexpr int kNoDialog = -1;

    // "msg_cl" + mode letter + `suffix` + storage kind.
    std::string messageKey(char modeLetter, const char* suffix) const;
    // 'c' choose, 'd' download, 'r' upload with reset, 'u' upload.
    char modeLetter() const;
    void closeDialog();
    // Steps that do more than wait.
    void fillInfoRecord();
    void openChoice();
    void takeChoice();
    void openConfirmation();
    void startTransfer();
    void abandonStalledCommand();
    void takeTransferResult();
    void reloadSaveData();
    void openCompletion();
    void finish();

    Host& host_;
    // Completions handed out check it, so that none reaches a manager that
    // has gone.
    std::shared_ptr<CloudSaveManager*> self_;

    std::uint8_t step_ = 0;
    std::uint8_t loggedStep_ = 0;
    // 0 idle, -1 upload, 1 download, 2 let the player choose.
    std::int8_t mode_ = 0;
    bool showDialogs_ = false;
    bool resetBeforeUpload_ = false;
    bool skipDialogs_ = false;
    bool choose_ = false;
    bool restartAfter_ = false;
    bool restartRequested_ = false;
    bool restartPending_ = false;
    bool infoOnly_ = false;
    bool finalSave_ = false;
    bool saveInterrupted_ = false;
    std::int32_t result_ = 0;
    std::int32_t dialogId_ = kNoDialog;
    float timer_ = 0.0f;
    float deadline_ = 0.0f;
    db::CloudDataInfo info_;
    Completion onFinished_;
    int transferCommand_ = -1;
};

} // namespace dravel::fw::frame
