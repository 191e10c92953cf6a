// The capture state, the per-frame steps of one line and the way from line
// to line and from job to job.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/StringUtil.h"
#include "game/app/gamedata/ScenarioName.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/module/KAGSaveLoad.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/tool/TimelineRecorder.h"
#include "game/app/util/GameLog.h"
#include "game/app/vfx/VfxManager.h"

namespace mirel::app::tool {
namespace {

bool nameListHolds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Runs before a bound step in mode 0, but only from onLineReached() in mode 1, so there the story
// state is left alone until the line is reached.
void TimelineRecorder::prepareStoryState()
{
    // The debug text shown only in display mode 1 stays off the pictures.
    if (dravel::fw::frame::MainFrame* root = dravel::fw::frame::mainFrameInstance();
        root != nullptr && root->debugDisplayMode() == 1) {
        root->stepDebugDisplayMode();
    }
    krkrz::StoryFrameState& story = krkrz::StoryFrameState::instance();
    story.messageWindowShown = 0;
    if (services::GameFrameServices* game = services::GameFrameServices::installed();
        game != nullptr && game->sysMessageManager()) {
        game->sysMessageManager()->setAccepting(false);
    }
    // As when a saved flow position resumes: no save prompts.
    story.flowJumpMarkers = {true, true, true};
    if (gamedata::zym::GameDataRoot* product = gamedata::zym::GameDataRoot::instance()) {
        product->autosave.enableautosaveall = false;
        product->autosave.daylinesave = false;
    }
}

// Keeps a step bound until it returns true. While a scene restart is pending nothing runs, so the
// next job's step waits until that flag is cleared.
void TimelineRecorder::runFileStep()
{
    if ((flags_ & kActive) == 0 || (flags_ & kRestartScene) != 0 || !fileStep_) {
        return;
    }
    if (mode_ == 0) {
        prepareStoryState();
    }
    // Taken out first: a step that gives up its job binds the next job's.
    const Step step = std::move(fileStep_);
    // A moved-from std::function may still hold something, so it is emptied outright: the test
    // below takes an empty fileStep_ to mean that the step bound no successor.
    fileStep_ = nullptr;
    if (!step(*this) && !fileStep_) {
        fileStep_ = step;
    }
}

void TimelineRecorder::runPendingCallback()
{
    if ((flags_ & kActive) == 0 || (flags_ & kRestartScene) != 0) {
        return;
    }
    if (frameCallback_) {
        const Step callback = frameCallback_;
        if (callback(*this)) {
            // Cleared after the call, so a callback that returns true must not bind a new
            // frameCallback_ itself: it would be lost here.
            frameCallback_ = nullptr;
        }
        return;
    }
    // -1 means that no wait is on. The count starts at 0 and is raised before the test, so the
    // call numbered kLineWaitFrames is the one that gives up.
    if (lineWaitFrames_ < 0 || ++lineWaitFrames_ < kLineWaitFrames) {
        return;
    }
    // A line the scenario never reaches would hold the recorder for ever.
    lineWaitFrames_ = -1;
    if (file_ && file_->current() != nullptr) {
        MIREL_LOG_INFO("TimelineRecorder: line %d of %s not reached", static_cast<int>(file_->current()->thumbLine),
                       file_->ksPath().c_str());
    }
    if (mode_ == 1) {
        // onLineReached() compares the file but not the entry, so a late report from the old watch
        // would count for the next line of the same file.
        krkrz::Kag::setLineWatch(-1, nullptr);
    }
    advance();
}

void TimelineRecorder::startLineWait(const TlFile& file)
{
    if (&file == file_.get()) {
        lineWaitFrames_ = 0;
    }
}

void TimelineRecorder::onLineReached(const TlFile& file)
{
    // A report of a file the recorder no longer holds.
    if (&file != file_.get()) {
        return;
    }
    lineWaitFrames_ = -1;
    if (mode_ == 1) {
        prepareStoryState();
    }
    captureFrames_ = 0;
    frameCallback_ = [](TimelineRecorder& recorder) { return recorder.captureStep(); };
}

// captureFrames_ is both counter and state: below kCaptureWaitFrames it counts frames, at that
// value it asks for the picture, one above it waits for the write, and two above it moves on to
// the next line.
bool TimelineRecorder::captureStep()
{
    switch (captureFrames_) {
    case kCaptureWaitFrames: {
        // Set before the request, because requestCapture() may go straight to the last state and
        // onCaptureWritten() acts only in this one.
        captureFrames_ = kCaptureWaitFrames + 1;
        const std::string name = pictureName();
        if (wanted(name.substr(0, name.find('.')))) {
            requestCapture(name);
        } else {
            captureFrames_ = kCaptureWaitFrames + 2;
        }
        return false;
    }
    case kCaptureWaitFrames + 1:
        // The picture is being written.
        return false;
    case kCaptureWaitFrames + 2:
        advance();
        return true;
    default:
        ++captureFrames_;
        return false;
    }
}

bool TimelineRecorder::wanted(const std::string& stem) const
{
    // An empty staticThumbnames_ lets every stem through to the skip list; a stem on both lists is
    // left out.
    if (!staticThumbnames_.empty() && !nameListHolds(staticThumbnames_, stem)) {
        return false;
    }
    return !nameListHolds(skipThumbnames_, stem);
}

// Entry 7 gives "0007.png", with the scenario label and an underscore in front when a label can be
// made.
std::string TimelineRecorder::pictureName() const
{
    char numbered[32];
    std::snprintf(numbered, sizeof numbered, "%04d.png", static_cast<int>(file_ ? file_->index() : 0));
    if (currentJob_ >= jobs_.size()) {
        return numbered;
    }
    const std::string scenario = dravel::fw::util::FileControl::basename(jobs_[currentJob_].outputDir) + ".ks";
    std::string title;
    std::int32_t route = -1;
    std::int32_t day = -1;
    std::int32_t index = -1;
    std::string label;
    // The two calls take route and day in opposite order. If either fails, the plain number is
    // used.
    if (gamedata::parseScenarioName(scenario, title, route, day, index) &&
        krkrz::KAGSaveLoad::formatThumbnailLabel(day, route, index, label) != nullptr) {
        return label + "_" + numbered;
    }
    return numbered;
}

void TimelineRecorder::requestCapture(const std::string& name)
{
    vfx::VfxManager* manager = vfx::VfxManager::instance();
    if (manager == nullptr || currentJob_ >= jobs_.size()) {
        // No write will report back, so the state skips the wait that would otherwise never end.
        captureFrames_ = kCaptureWaitFrames + 2;
        return;
    }
    // Built whole: a path the system refuses fails in the write, which still
    // reports back.
    const std::string path = dravel::fw::StringUtil::normalizePath(jobs_[currentJob_].outputDir + "/" + name);
    manager->releaseCapture();
    manager->requestCaptureFile(path, [this](const std::string&) { onCaptureWritten(); });
}

void TimelineRecorder::onCaptureWritten()
{
    if (captureFrames_ == kCaptureWaitFrames + 1) {
        captureFrames_ = kCaptureWaitFrames + 2;
    }
}

void TimelineRecorder::giveUpJob(const TlFile& file)
{
    if (&file != file_.get() || file.current() == nullptr) {
        return;
    }
    // Logged before nextJob(), which moves the recorder on from this file and its line.
    MIREL_LOG_ERROR("TimelineRecorder: %s has no line %d to capture; the job \"%s\" ends", file.ksPath().c_str(),
                    static_cast<int>(file.current()->thumbLine), file.path().c_str());
    jobFailed_ = true;
    lineWaitFrames_ = -1;
    nextJob();
}

void TimelineRecorder::advance()
{
    if (file_ && file_->advance()) {
        bindFileStep(file_);
        return;
    }
    nextJob();
}

void TimelineRecorder::nextJob()
{
    ++currentJob_;
    if (currentJob_ >= jobs_.size()) {
        // Held at jobs_.size(), which pictureName() and requestCapture() take as no job.
        currentJob_ = jobs_.size();
        flags_ |= kFinished;
        return;
    }
    loadCurrentFile();
    // Holds back runFileStep() and runPendingCallback() while it is set.
    flags_ |= kRestartScene;
}

} // namespace mirel::app::tool
