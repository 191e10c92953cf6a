// The patch sub-frame's life: its start (the list digest on its own worker,
// the system GUI, the dialogs), its end, and what it hears of the
// downloader. The update's states are in SubFramePatch_update.cpp.
#include "fw/frame/patch/SubFramePatch.h"

#include "dravel/fw/frame/VersionChecker.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/thread/JobManager.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "fw/frame/DisplayHold.h"
#include "fw/frame/patch/PatchFrameHost.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiManager.h"

namespace dravel::fw::frame::patch {
namespace {

// onInitialize passes the number of entries to loadMenus as a literal 1, so a name added here
// needs that count raised too.
constexpr const char* kPatchDialogLayouts[] = {"dialog"};
constexpr const char* kDialogLayoutFile = "/.dravel/gui/frame/dialog.xml";

} // namespace

SubFramePatch::SubFramePatch(PatchFrameHost* host) : host_(host)
{
    DisplayHold::acquire();
    // With a null host the patch information cannot be fetched yet; the first step of onInitialize
    // then does it, once it has found the root's host.
    if (host_ != nullptr && host_->versionChecker() != nullptr) {
        patchInfo_ = host_->versionChecker()->patchInfo();
    }
}

SubFramePatch::~SubFramePatch()
{
    // Comes first because the digest job writes listDigest_ through this frame: the worker must be
    // finished before the members go. It also covers a frame destroyed without onTerminate.
    shutDownJobs();
    // The downloader outlives this frame: its callback must not reach it.
    if (host_ != nullptr && startedDownloader_) {
        // startedDownloader_ is set only where startDownloader installs the callback, so a frame
        // that never started a run leaves the downloader's callback untouched.
        if (PatchDownloader* downloader = host_->patchDownloader()) {
            downloader->setCallback({});
        }
    }
    DisplayHold::release();
}

// Steps run on within one call until one has to wait; the 0 returned then keeps initState_, and
// the next call resumes there. Step 0 waits for a host, step 1 for the menu system and step 2 for
// the digest job. The counter is not set back, so a second run takes a new object.
int SubFramePatch::onInitialize()
{
    for (;;) {
        switch (initState_) {
        case 0: {
            if (host_ == nullptr) {
                host_ = rootPatchFrameHost(*this);
                if (host_ == nullptr) {
                    return 0;
                }
                if (host_->versionChecker() != nullptr) {
                    patchInfo_ = host_->versionChecker()->patchInfo();
                }
            }
            VersionChecker* checker = host_->versionChecker();
            if (checker != nullptr) {
                checker->setPatchScreen(true);
            }
            jobManager_ = thread::JobManager::createAndStart("sf_patch", 1);
            // The job takes its own copy, since this local is gone at the end of the step while
            // the worker may still be reading the path.
            const std::string patchDirectory = host_->dataDirectory() + "/.patch/";
            // The worker only computes: the checker is written on the main
            // thread once the job is done.
            jobManager_->addJob([this, patchDirectory](const thread::JobManager::JobStartInfo&) {
                listDigest_ = PatchDownloader::updateListDigest(patchDirectory, nullptr);
            });
            setupSystemGui();
            initState_ = 1;
            break;
        }
        case 1:
            if (menu::MenuApi::initialize() == 0) {
                return 0;
            }
            if (tvn::gui::GuiManager* gui = host_->systemGuiManager()) {
                gui->setBehavior(this);
                // A data folder without the system layouts still boots, as
                // at the standby; its dialogs then never show.
                if (util::FileUtil::exists(host_->dataDirectory() + kDialogLayoutFile)) {
                    loadMenus(kPatchDialogLayouts, 1);
                } else {
                    orlet::OlLogger::warn("<SubFramePatch::onInitialize> no system layout %s", kDialogLayoutFile);
                }
            }
            initState_ = 2;
            break;
        case 2:
            jobManager_->update();
            // listDigest_ is not read before the job count is down to zero, which keeps the
            // worker's write and this thread's read apart.
            if (jobManager_->inFlight() > 0) {
                return 0;
            }
            if (VersionChecker* checker = host_->versionChecker()) {
                checker->setListDigest(listDigest_);
            }
            initState_ = 3;
            break;
        default:
            if (PatchDownloader* downloader = host_->patchDownloader()) {
                downloader->setPatchInfo(patchInfo_);
            }
            if (vfx::VfxManager* effects = vfx::VfxManager::getInstance()) {
                effects->fadeIn(0.0f, orlet::OlQID());
            }
            return 1;
        }
    }
}

// Resumable like onInitialize, but only the menu shutdown can make it wait. The worker is ended
// before that, so a wait here never has the digest job still running.
int SubFramePatch::onTerminate()
{
    for (;;) {
        switch (termState_) {
        case 0:
            shutDownJobs();
            termState_ = 1;
            break;
        case 1:
            if (menu::MenuApi::terminate() == 0) {
                return 0;
            }
            termState_ = 2;
            break;
        case 2:
            if (PatchDownloader* downloader = host_->patchDownloader()) {
                downloader->stop();
            }
            unloadMenus();
            if (tvn::gui::GuiManager* gui = host_->systemGuiManager()) {
                gui->setBehavior(nullptr);
                gui->reset();
                gui->setStoredInt(savedGuiValue_);
            }
            termState_ = 3;
            break;
        default:
            if (vfx::VfxManager* effects = vfx::VfxManager::getInstance()) {
                effects->resetFade();
            }
            if (VersionChecker* checker = host_->versionChecker()) {
                checker->setPatchScreen(false);
            }
            return 1;
        }
    }
}

void SubFramePatch::onUpdateEnded()
{
    if (host_ != nullptr) {
        if (PatchDownloader* downloader = host_->patchDownloader()) {
            // Only asks for the abort; the downloader is stopped in step 2 of onTerminate.
            downloader->requestAbort();
        }
    }
}

void SubFramePatch::onDownloaderCode(api::PatchDownloaderCode code)
{
    // A text request stays unanswered: the slide goes without it.
    if (code == api::PatchDownloaderCode::PATCH_APPLIED || code == api::PatchDownloaderCode::PATCH_NOT_NEEDED) {
        // State 18 has no case of its own in runState, so the default returns exitCode_ and
        // onUpdate ends with 1. Other codes leave the state at 12, where the frame goes on
        // waiting. When the code arrives during the downloader's update, the same onUpdate call
        // already returns the result, because the states run after it.
        exitCode_ = kExitDone;
        patchState_ = 18;
    }
}

void SubFramePatch::closeDialog()
{
    // The id is -1 before the first dialog and 0 after a close; neither names an open menu, so
    // calling this twice does no harm.
    if (dialogId_ > 0) {
        menu::MenuApi::closeMenu(dialogId_);
    }
    dialogId_ = 0;
}

void SubFramePatch::shutDownJobs()
{
    if (jobManager_ != nullptr) {
        // The wait has to precede the destruction: cancelling alone does not prove that a job
        // already running has left this frame's members.
        jobManager_->close();
        jobManager_->cancelAll();
        jobManager_->waitAll();
        thread::JobManager::destroyInstance(jobManager_);
    }
}

} // namespace dravel::fw::frame::patch
