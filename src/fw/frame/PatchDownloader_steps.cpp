// The patch run's step machine: one step a frame, from the start request
// through the list, the check, the confirmation, the presentation, the
// archives and the commit to the outcome sent to the owner. Every error
// opens a retry dialog and the run tries again; only step 26 ends it.
//
// Steps: 0 idle; 1 reset; 2 digest; 3-4 list; 5-9 file check; 10
// confirmation; 11-13 presentation; 14-15 archives; 16-17 extraction; 18-21
// retries; 22-23 commit; 24-26 the end.
#include <cstdio>

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/frame/PatchDownloader.h"
#include "tvn/gui/GuiManager.h"

namespace dravel::fw::frame {
namespace {

// Drives the patch run from the frame loop without blocking it. update lets the job manager work,
// copies the progress for the dialogs and then executes the single step named by step_. Long work
// is posted as a job; the steps after it poll jobsPending or result(), where a negative value is
// an error. Dialogs follow the same pattern, with one step opening them and a later one waiting
// for the answer. Each job's result must be cleared before the job is posted, or a fast job's
// outcome would be overwritten.
constexpr std::size_t kDigestTextLength = 32;
constexpr std::int64_t kMebibyte = 1048576;
constexpr const char* kDigestFormat = "%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x%02x";

bool isHexDigits(const std::string& text)
{
    return text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

void logDigest(const char* label, const std::uint8_t* bytes)
{
    char hex[kDigestTextLength + 1];
    std::snprintf(hex, sizeof hex, kDigestFormat, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6],
                  bytes[7], bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    debugPrint("%s <%s>\n", label, hex);
}

// Rounds up so that a small amount is not shown as 0: 1 byte gives 1, 1048576 bytes give 1 and
// 1048577 give 2. Zero and negative amounts give 0.
std::int64_t roundedMebibytes(std::int64_t bytes)
{
    return bytes <= 0 ? 0 : (bytes + kMebibyte - 1) / kMebibyte;
}

std::string sizeLine(const char* key, std::int64_t bytes)
{
    return "  " + menu::MenuApi::getSystemString(key) + " : " + std::to_string(roundedMebibytes(bytes)) + "MB\n";
}

} // namespace

void PatchDownloader::update(float)
{
    if (jobManager_ != nullptr) {
        jobManager_->update();
    }
    // Logs changes of step only, since a waiting step runs again every frame.
    if (step_ != lastLoggedStep_) {
        debugPrint("PatchDownloader::update step = %d\n", step_);
        lastLoggedStep_ = step_;
    }
    // Comes before the step, so an open dialog sees this frame's numbers even when the step does
    // nothing but wait. Steps that reset progress_ refresh once more themselves.
    refreshShownProgress();
    runStep();
}

void PatchDownloader::runStep()
{
    if (step_ <= 4) {
        runCheckSteps();
    } else if (step_ <= 13) {
        runTransferSteps();
    } else {
        runEndSteps();
    }
}

void PatchDownloader::runCheckSteps()
{
    switch (step_) {
    case 0: {
        VersionChecker* checker = host_.versionChecker();
        // A start request stays pending while the version checker is locked, and is taken up in
        // the first frame that finds it free.
        if (!startRequested_ || (checker != nullptr && checker->locked())) {
            return;
        }
        startRun();
        step_ = 1;
        return;
    }
    case 1:
        reset();
        // An offline application, or one with patching disabled, goes straight to the closing
        // steps. reset has just zeroed downloadBytes_, so the owner is told that no patch was
        // needed.
        step_ = !host_.isOfflineApplication() && host_.enablePatch() ? 2 : 24;
        return;
    case 2:
        if (!listIsCurrent()) {
            // listIsCurrent returns false both for a differing list and for an unusable served
            // digest; the negative result tells the second case apart and leads to the retry
            // dialog.
            step_ = result() < 0 ? 18 : 3;
            if (step_ == 3) {
                closeDialog();
                dialogId_ = menu::MenuApi::openInformation(orlet::OlQID("msg_patch_info"));
            }
            return;
        }
        step_ = 24;
        return;
    case 3:
        if (!fileListUrl_.empty()) {
            setResult(1);
            step_ = 4;
            return;
        }
        host_.setMarksHidden(true, true, false);
        buildFileListUrls();
        // Zero means still running to step 4, so it has to be in place before the job can report.
        setResult(0);
        postJob(&PatchDownloader::downloadFileList);
        send(api::PatchDownloaderCode::FILELIST_STARTED);
        step_ = 4;
        return;
    default: {
        const std::int32_t outcome = result();
        if (outcome < 0) {
            step_ = 18;
        } else if (outcome > 0) {
            // With no entries left there is nothing to check, and the new list is committed at
            // once.
            step_ = fileEntries_.empty() ? 22 : 5;
        }
        return;
    }
    }
}

void PatchDownloader::runTransferSteps()
{
    switch (step_) {
    case 5:
        setResult(0);
        progress_.set(static_cast<std::int32_t>(fileEntries_.size()), 0, 0, 0);
        refreshShownProgress();
        closeDialog();
        // The dialog gets the address of checkShown_, which refreshShownProgress keeps current
        // while the job counts in progress_.
        dialogId_ = menu::MenuApi::openFileCheck(&checkShown_, progressOptions());
        downloadBytes_ = 0;
        requiredBytes_ = 0;
        freeBytes_ = host_.freeDiskBytes();
        postJob(&PatchDownloader::checkFiles);
        step_ = 6;
        return;
    case 6:
    case 8:
        if (!jobsPending()) {
            ++step_;
        }
        return;
    case 7:
        step_ = 8;
        return;
    case 9:
        closeDialog();
        // Nothing to download means no confirmation and no presentation, just the commit of the
        // new list.
        if (downloadBytes_ == 0) {
            step_ = 22;
            return;
        }
        buildConfirmationText();
        dialogId_ = menu::MenuApi::openOkText(confirmationText_, true);
        step_ = 10;
        return;
    case 10:
        // OK and the back key both go on: the free space is shown, not
        // compared.
        if (takeDialogAnswer()) {
            step_ = 11;
        }
        return;
    case 11:
        prepareSlides();
        send(api::PatchDownloaderCode::PRESENTATION_PREPARED);
        step_ = 12;
        return;
    case 12:
        startPresentation();
        step_ = 13;
        return;
    default:
        // Later than the other waits on purpose of order: the movie starts once no job is in
        // flight, directly before the download dialog opens.
        if (jobsPending()) {
            return;
        }
        playPresentationMovie();
        step_ = 14;
        return;
    }
}

void PatchDownloader::runEndSteps()
{
    switch (step_) {
    case 14:
        // A failed download comes back here through steps 20 and 21, so the result and the
        // progress start afresh for every attempt.
        setResult(0);
        progress_.set(static_cast<std::int32_t>(fetchList_.size()), 0, 0, 0);
        refreshShownProgress();
        dialogId_ = menu::MenuApi::openDownload2(&downloadShown_, progressOptions());
        if (hold_ == 0) {
            postJob(&PatchDownloader::downloadArchive);
        }
        step_ = 15;
        return;
    case 15:
        // With a hold set no job was posted, and the hold itself keeps the run in this step.
        if (hold_ != 0 || jobsPending()) {
            return;
        }
        closeDialog();
        // A download failure goes to 20, which retries the download alone; the checked list and
        // the presentation stay as they are.
        step_ = result() < 0 ? 20 : 16;
        return;
    case 16: {
        setResult(0);
        const auto archives = static_cast<std::int32_t>(fetchList_.size());
        // Both totals are the number of archives, because extraction counts whole archives and not
        // bytes.
        progress_.set(archives, 0, archives, 0);
        refreshShownProgress();
        dialogId_ = menu::MenuApi::openExtract(&downloadShown_, progressOptions());
        postJob(&PatchDownloader::extractArchives);
        step_ = 17;
        return;
    }
    case 17:
        if (jobsPending()) {
            return;
        }
        closeDialog();
        // A failed extraction repeats the whole run. Files already replaced then match the list in
        // the new check and are not counted again.
        step_ = result() < 0 ? 18 : 22;
        return;
    case 18:
        // The slideshow is closed here, unlike in step 20, because step 1 resets its id and the
        // menu could no longer be reached.
        if (slideshowId_ > 0) {
            menu::MenuApi::closeMenu(slideshowId_);
        }
        slideshowId_ = -1;
        closeDialog();
        openRetryDialog();
        step_ = 19;
        return;
    case 19:
        if (takeDialogAnswer()) {
            // Returns to 1 and not to 0, so the run keeps the lock that startRun took.
            step_ = 1;
        }
        return;
    case 20:
        closeDialog();
        openRetryDialog();
        step_ = 21;
        return;
    case 21:
        if (takeDialogAnswer()) {
            step_ = 14;
        }
        return;
    case 22:
        postJob(&PatchDownloader::commitFileList);
        step_ = 23;
        return;
    case 23:
        if (!jobsPending()) {
            step_ = 24;
        }
        return;
    case 24:
        host_.setMarksHidden(false, false, false);
        // Called once a frame until the movie has ended or been skipped; without a movie it
        // returns true at once.
        if (!waitMovie()) {
            return;
        }
        endPresentation();
        send(api::PatchDownloaderCode::PRESENTATION_CLOSED);
        step_ = 25;
        return;
    case 25:
        // Every layout of the run must be out of use before the cache is cleared, so one that is
        // still in use holds back all of them until a later frame.
        for (const char* name : kRunLayouts) {
            if (menu::MenuApi::isLayoutInUse(orlet::OlQID(name))) {
                return;
            }
        }
        // The layouts stay loaded with the GUI manager; only the menus'
        // cache lets them go.
        for (const orlet::OlQID& name : loadedLayouts_) {
            menu::MenuApi::clearCachedLayout(name);
        }
        loadedLayouts_.clear();
        step_ = 26;
        return;
    default:
        if (VersionChecker* checker = host_.versionChecker()) {
            checker->setLocked(false);
        }
        // downloadBytes_ still holds the total of the last file check. It is 0 when that check
        // found nothing to fetch or was not reached.
        send(downloadBytes_ < 1 ? api::PatchDownloaderCode::PATCH_NOT_NEEDED : api::PatchDownloaderCode::PATCH_APPLIED);
        host_.releaseInput();
        stop();
        host_.releaseInput();
        running_ = false;
        step_ = 0;
        return;
    }
}

// Takes the checker's lock for the whole run; step 26 gives it back.
void PatchDownloader::startRun()
{
    if (VersionChecker* checker = host_.versionChecker()) {
        checker->setLocked(true);
    }
    startRequested_ = false;
    running_ = true;
}

// Brings the run to its starting state, for the first attempt and for every full retry. Dialog and
// slideshow ids are simply forgotten here, so whoever leads to step 1 must have closed them.
void PatchDownloader::reset()
{
    slideshowShown_ = movieShown_ = movieSkippable_ = movieSkipRequested_ = presentationRunning_ = false;
    movieWaitState_ = 0;
    abort_.store(0, std::memory_order_relaxed);
    downloadBytes_ = requiredBytes_ = freeBytes_ = 0;
    setResult(0);
    hold_ = 0;
    showSeconds_ = moveSeconds_ = 0.0f;
    startIndex_ = 0;
    progress_.set(0, 0, 0, 0);
    dialogId_ = slideshowId_ = -1;
    fileListUrl_.clear();
    legacyFileListUrl_.clear();
    archiveNames_.clear();
    knownArchiveNames_.clear();
    fileEntries_.clear();
    fetchList_.clear();
    confirmationText_.clear();
    shutDownJobs();
    // The old manager is shut down first, so the new attempt starts with no job of the previous
    // one in flight.
    jobManager_ = thread::JobManager::createAndStart("dl_patch", 1);
    tvn::gui::GuiManager* gui = host_.systemGuiManager();
    if (gui == nullptr) {
        return;
    }
    for (const char* name : kRunLayouts) {
        const orlet::OlQID id(name);
        // Layouts that were already loaded are left out of loadedLayouts_, so the run later lets
        // go only of those it loaded itself. This also keeps a retry from listing a layout twice.
        if (gui->findMenu(id) == nullptr && gui->loadMenu(std::string(name) + ".xml") != nullptr) {
            loadedLayouts_.push_back(id);
        }
    }
}

// Compares the digest served for the current list with the one the version checker holds. True
// means the installation already has this list.
bool PatchDownloader::listIsCurrent()
{
    const util::ConfigFile* environment = patchInfo_ ? patchInfo_->environment.get() : nullptr;
    const std::string served = environment != nullptr ? environment->getString("pt", "hs", "") : std::string();
    // The text is parsed as hex pairs: anything but 32 hex digits would
    // leave bytes unread.
    if (served.size() != kDigestTextLength || !isHexDigits(served)) {
        setResult(kBadListDigest);
        return false;
    }
    VersionChecker* checker = host_.versionChecker();
    const ListDigest local = checker != nullptr ? checker->listDigest() : ListDigest{};
    debugPrint("return hash <%s>\n", served.c_str());
    logDigest("fb hash", local.data());
    // The %x conversions write whole unsigned values, so the pairs are read into these and
    // narrowed to bytes afterwards: "1f" is read as 31. The length and digit checks above ensure
    // that all 16 are filled.
    unsigned parsed[16] = {};
    std::sscanf(served.c_str(), kDigestFormat, &parsed[0], &parsed[1], &parsed[2], &parsed[3], &parsed[4], &parsed[5],
                &parsed[6], &parsed[7], &parsed[8], &parsed[9], &parsed[10], &parsed[11], &parsed[12], &parsed[13],
                &parsed[14], &parsed[15]);
    ListDigest scanned{};
    for (std::size_t i = 0; i < scanned.size(); ++i) {
        scanned[i] = static_cast<std::uint8_t>(parsed[i]);
    }
    logDigest("scan hash", scanned.data());
    return scanned == local;
}

// The job captures this, so the downloader has to outlive the jobs it has posted.
void PatchDownloader::postJob(void (PatchDownloader::*job)(const thread::JobManager::JobStartInfo&))
{
    if (jobManager_ != nullptr) {
        jobManager_->addJob([this, job](const thread::JobManager::JobStartInfo& info) { (this->*job)(info); });
    }
}

bool PatchDownloader::jobsPending() const
{
    return jobManager_ != nullptr && jobManager_->inFlight() > 0;
}

// A negative result means not answered yet. Any other answer closes the dialog and returns true,
// without telling the caller which button it was.
bool PatchDownloader::takeDialogAnswer()
{
    if (menu::MenuApi::getResult(dialogId_) < 0) {
        return false;
    }
    closeDialog();
    return true;
}

void PatchDownloader::buildConfirmationText()
{
    confirmationText_ = menu::MenuApi::getSystemString("msg_patch_cnfm") + "\n\n";
    confirmationText_ += sizeLine("msg_patch_dlsz", downloadBytes_);
    confirmationText_ += sizeLine("msg_patch_rfsp", requiredBytes_);
    // A free size of 0 leaves the line out, so the user is not shown 0MB.
    if (freeBytes_ != 0) {
        confirmationText_ += sizeLine("msg_patch_tfsp", freeBytes_);
    }
}

void PatchDownloader::openRetryDialog()
{
    const std::int32_t code = result();
    dialogId_ = menu::MenuApi::openRetryError(code, code);
}

// For notices that need no reply: the callback's text argument is filled with a throwaway string.
// Texts are requested in slideText instead.
void PatchDownloader::send(api::PatchDownloaderCode code)
{
    if (callback_) {
        std::string ignored;
        callback_(code, std::string(), ignored);
    }
}

// Copies the atomic counters, which the jobs change, into the plain structs the dialogs were
// given. The file check shows items only, so checkShown_ gets no amounts.
void PatchDownloader::refreshShownProgress()
{
    downloadShown_.itemTotal = progress_.totalCount.load(std::memory_order_relaxed);
    downloadShown_.itemDone = progress_.currentIndex.load(std::memory_order_relaxed);
    downloadShown_.amountTotal = progress_.currentTotalBytes.load(std::memory_order_relaxed);
    downloadShown_.amountDone = progress_.currentDoneBytes.load(std::memory_order_relaxed);
    checkShown_.itemTotal = downloadShown_.itemTotal;
    checkShown_.itemDone = downloadShown_.itemDone;
}

menu::ProgressOptions PatchDownloader::progressOptions() const
{
    menu::ProgressOptions options;
    options.downloadCaption = true;
    // The bar moves to the edge while a movie or slideshow is running, so it depends on
    // startPresentation having run before the dialog opens.
    options.edgeBar = presentationRunning_;
    options.edgeSide = 1;
    return options;
}

// Unloads from the GUI manager what reset loaded. After step 25 the list is empty and this does
// nothing, so it matters for a run that ends earlier.
void PatchDownloader::unloadRunLayouts()
{
    tvn::gui::GuiManager* gui = host_.systemGuiManager();
    if (gui != nullptr) {
        for (const orlet::OlQID& name : loadedLayouts_) {
            gui->unloadMenu(name);
        }
    }
    loadedLayouts_.clear();
}

} // namespace dravel::fw::frame
