// A loaded scenario at run time: obtaining its script, the per-frame step
// through its track, the skip offer with the save offer before it, the
// scene skip and the rule that lets a wait end at once.
#include <algorithm>
#include <cstring>
#include <utility>

#include "game/app/debug/DebugStoryBot.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KagBacklog.h"
#include "game/app/krkrz/compile/KAGFcf.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/module/KagWindows.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/module/KagRecorder.h"
#include "game/app/loader/FileImage.h"
#include "game/app/loader/Loader.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kPlayLogSource = "KAGParser";
constexpr std::int32_t kClickWaitThreshold = 400;
constexpr std::int32_t kSkipClockFactor = 5;
constexpr std::int32_t kDemoLineWait = 950;
constexpr std::int32_t kDemoPageWait = 3000;
// The loader keeps resource names shorter than this.
constexpr std::size_t kMaxScenarioName = 256;
// Spans (a line's commands, the landing of a jump) one frame's step may run.
// Without a jump back a frame runs at most one span a line of its script, and
// the sample's longest script has under a hundred lines; a label that jumps
// to itself, or two that jump to each other, would hold the frame for ever.
// Past the limit the frame ends and the next one goes on from there (a jump's
// fast-forward too, over more frames).
constexpr std::int32_t kMaxSpansPerFrame = 20000;
constexpr std::int32_t kKagWarn = 300;

std::string scriptTextName(std::string name)
{
    for (std::size_t at = name.find(".ks"); at != std::string::npos; at = name.find(".ks", at)) {
        name.erase(at, 3);
    }
    return name;
}

// A scene's display title: the static text names scenes (the scene keys the
// flow tracker gives), as the save list shows them; the running scenario's
// own text holds its lines and choices instead.
std::string sceneTitleOf(const std::string& label)
{
    gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    if (resident == nullptr) {
        return {};
    }
    const auto row = resident->packs().staticText.findByLabel(label);
    return row && row->text() != nullptr ? row->text() : std::string();
}

std::int32_t openYesNo(std::string title)
{
    SelectDescription description;
    description.title = std::move(title);
    description.yesNo = true;
    const std::int32_t id = KagWindows::installed().openSelect(description);
    KagHost::current().storyState().keyMode = StoryFrameState::KeyMode::menu;
    // The menu keys: Left and Right move between the answers (the story's
    // keys bind them to the history and to auto play).
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setMenuMode();
    }
    return id;
}

std::string currentTrackerScenario()
{
    const KAGFlowTracker* tracker = Kag::flowTracker();
    return tracker != nullptr ? tracker->scenario() : std::string();
}

} // namespace

// --- loading -----------------------------------------------------------------

void KagScenario::load(const char* name, std::int32_t startLine)
{
    if (name != nullptr) {
        ksname_ = name;
    }
    if (startLine >= 0 || startLine == kStartAtEnd) {
        startline_ = startLine;
    }
    if (ksname_.empty()) {
        kagLog(300, kPlayLogSource, __LINE__, "scenario without a file name is not loaded");
        return;
    }
    const std::string loose = Kag::readTextFile(KAGResource::makePath(ksname_.c_str()));
    if (!loose.empty()) {
        onLoaded(loose.c_str());
        return;
    }
    if (loadid_ == 0) {
        const std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance();
        const bool fits = ksname_.size() < kMaxScenarioName;
        const std::int32_t handle =
            loader != nullptr && fits ? loader->requestLoad(ksname_.c_str(), "scenario", 1) : -1;
        // A refused request is never finished: it must not be waited for.
        loadid_ = handle > 0 ? handle : 0;
        if (loadid_ == 0) {
            kagLogV(400, kPlayLogSource, __LINE__, "scenario request refused: %s", ksname_.c_str());
        }
        if (gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance()) {
            resident->requestScriptText(scriptTextName(ksname_));
        }
    }
    if (auto* backlog = KagBacklog::installed()) {
        backlog->forgetSpans();
    }
}

bool KagScenario::poll()
{
    if (loadid_ == 0) {
        // Loaded (a loose file loads at once): a deferred save may go now,
        // but not for a file whose load was refused.
        if (!ksname_.empty() && track() != nullptr) {
            Kag::raiseSaveAfterLoad();
        }
        return false;
    }
    const std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance();
    if (loader == nullptr) {
        return true;
    }
    const std::optional<loader::LoadedEntry> entry = loader->findLoaded(loadid_);
    if (!entry) {
        return true;
    }
    if (gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance()) {
        dravel::fw::thread::JobManager& jobs = resident->textJobManager();
        jobs.update();
        if (jobs.inFlight() > 0) {
            return true;
        }
    }
    std::string text;
    if (entry->image != nullptr) {
        // The file's own bytes: the loader's buffer goes on with zeros after
        // them, which are no part of the script.
        const loader::FileImage& image = *entry->image;
        const std::int32_t size = image.fileSize > 0 ? std::min(image.fileSize, image.size) : image.size;
        text.assign(reinterpret_cast<const char*>(image.data.get()), static_cast<std::size_t>(std::max(size, 0)));
    }
    Kag::warnOfOddText(ksname_, text);
    onLoaded(text.c_str());
    loader->release(loadid_);
    loadid_ = 0;
    if (auto* backlog = KagBacklog::installed()) {
        backlog->updateFromTimeline();
    }
    Kag::raiseSaveAfterLoad();
    return false;
}

void KagScenario::setReadPosition(std::int32_t page, std::int32_t line, bool mark)
{
    if (mark) {
        if (gamedata::cmn::GameDataRoot* root = KagHost::current().commonData()) {
            root->system.setRead(ksname_, page_, pageline_);
        }
    }
    page_ = page;
    pageline_ = line;
}

void KagScenario::setDemoMode(bool on)
{
    demotimers_.on = on;
    if (on) {
        demotimers_.durations[0] = kDemoLineWait;
        demotimers_.durations[1] = kDemoPageWait;
    }
}

// --- the per-frame step --------------------------------------------------------

std::int32_t KagScenario::update(bool* jumping)
{
    // Every frame, whatever the step does next: finished and faded-out
    // sounds leave their lists.
    KagSound::sweep(Kag::now());
    StoryFrameState& frame = KagHost::current().storyState();
    if (skipcheck_ && !frame.skipOfferBlock) {
        if (KagRecorder::installed().isRecording() || !decideSkipOffer()) {
            skipcheck_ = false;
            playstate_ = 0;
        } else {
            frame.warnFlags |= StoryFrameState::kSkipWarningShown;
            openSkipDialog();
            const std::int32_t answer = pollSkipDialog();
            if (answer >= 0) {
                return answer;
            }
            Kag::setTextWindowInvisible();
        }
    }
    if (warnstate_ >= 0) {
        return warnOpenSave() > 0 ? jumpToEnd() : 0;
    }
    ++stepcount_;
    KagRecorder::installed().runFileStep();
    return runSpans(jumping);
}

std::int32_t KagScenario::runSpans(bool* jumping)
{
    std::int32_t result = 0;
    std::int32_t spansRun = 0;
    // The pending request is driven once a step.
    bool driven = false;
    for (;;) {
        const std::shared_ptr<JumpRequest> request = Kag::jumpRequest();
        const bool ownRequest = request != nullptr && (request->owner == nullptr || request->owner.get() == this);
        if (curspan_ == nullptr && !(ownRequest && (request->flags & JumpRequest::kNextScriptSwitch) != 0)) {
            if (jumping != nullptr) {
                *jumping = jumpinfo_ != nullptr;
            }
            // The end of the file, unless the recorder holds the scenario
            // (its next scene waits to be read). A resumed return point (2)
            // plays from the next step on; only 1 ends the file for the flow
            // chart.
            if (jumpinfo_ == nullptr && KagRecorder::installed().holdsScenario()) {
                return 0;
            }
            return Kag::onScenarioEnd() == 1 ? 1 : 0;
        }
        const std::int32_t now = Kag::now();
        if (spantime_ == 0) {
            spantime_ = now;
        }
        std::int32_t elapsed = now - spantime_;
        if (skipmode_) {
            elapsed *= kSkipClockFactor;
        }
        // A request that has not finished leaves the spans to run on: its
        // jump is fast-forwarding through them, or it waits for a script.
        const bool finished = ownRequest && !driven && driveJumpRequest(request, elapsed);
        driven = driven || ownRequest;
        if (finished && curspan_ == nullptr) {
            // The request ended the script.
            continue;
        }
        if (jumpinfo_ == nullptr && KagRecorder::installed().holdsScenario()) {
            break;
        }
        if (++spansRun > kMaxSpansPerFrame) {
            warnFrameBudget();
            result = 0;
            break;
        }
        result = executeCurrentSpan(elapsed, finished);
        if (result == 2) {
            return KagHost::current().storyState().spanTwoEndsScript ? 1 : 0;
        }
        if (pollJumpWaitStep()) {
            return 0;
        }
        if (curspan_ == nullptr) {
            // Past the end while a switch to the next script is under way.
            break;
        }
        if (result == 0) {
            break;
        }
        if (jumpinfo_ != nullptr) {
            JumpInfo::Path& replay = *jumpinfo_->path;
            if (!replay.empty() && replay.front().span() == curspan_) {
                replay.pop_front();
                curspan_ = replay.empty() ? jumpinfo_->targetCursor.span() : replay.front().span();
                spantime_ = 0;
                continue;
            }
            if (replay.empty() && curspan_ == jumpinfo_->targetCursor.span()) {
                jumpinfo_.reset();
            }
        }
        if (KagRecorder::installed().holdsScenario() || Kag::runningScenario().get() != this) {
            result = 0;
            break;
        }
        curspan_ = curspan_->nextSpan();
        if (result != 3) {
            spantime_ = 0;
        }
    }
    stepcount_seen_ = stepcount_;
    if (jumping != nullptr) {
        *jumping = jumpinfo_ != nullptr;
    }
    if (const auto* bot = debug::DebugStoryBot::running(); staffroll_ != 0 && bot != nullptr && bot->skipStaffRoll()) {
        staffroll_ = 0;
        return 1;
    }
    return result;
}

void KagScenario::warnFrameBudget()
{
    if (frameBudgetWarned_) {
        return;
    }
    frameBudgetWarned_ = true;
    const ScenarioSpan* label = curspan_;
    while (label != nullptr && (label->data() == nullptr || label->data()->name != "_label")) {
        label = label->prevSpan();
    }
    const char* name = label != nullptr ? findAttribute(label->data()->attributes(), "label") : nullptr;
    kagLogV(kKagWarn, kPlayLogSource, __LINE__,
            "%s: a frame ran %d spans without a wait, at label *%s (line %d); the frame ends there and the "
            "play goes on in the next",
            ksname_.c_str(), kMaxSpansPerFrame, name != nullptr ? name : "", curspan_->line());
}

bool KagScenario::driveJumpRequest(const std::shared_ptr<JumpRequest>& request, std::int32_t& elapsed)
{
    if ((request->flags & JumpRequest::kFinished) == 0) {
        if (!request->execute(*this, elapsed)) {
            return false;
        }
        request->flags |= JumpRequest::kFinished;
    }
    if (request->onFinished) {
        request->onFinished(true);
    }
    // A stage reset ends rewind: the mode it interrupted comes back.
    if ((request->flags & JumpRequest::kStageReset) != 0 && KagHost::current().endRewind()) {
        KagSound::stopAllVoices();
        KagSound::stopAllSe();
        Kag::setReverseMode(false);
    }
    // Only the request driven here: its callback may have set a new one.
    if (Kag::jumpRequest() == request) {
        Kag::clearJumpRequest();
    }
    return true;
}

bool KagScenario::pollJumpWaitStep()
{
    const std::shared_ptr<JumpRequest> request = Kag::jumpRequest();
    if (request == nullptr || !request->waitStep) {
        return false;
    }
    // Held while its wait step runs: the step may start a load that
    // replaces the scenario, never the request.
    if (!request->waitStep()) {
        return false;
    }
    request->waitStep = nullptr;
    KagSound::stopAllVoices();
    KagSound::stopAllLoopSe();
    return true;
}

std::int32_t KagScenario::executeCurrentSpan(std::int32_t elapsed, bool requestStarted)
{
    if (curspan_ == nullptr) {
        return 1;
    }
    const bool runsThisSpan = schedule_ != nullptr && schedulespan_ == curspan_;
    if ((elapsed == 0 || !runsThisSpan) && !(runsThisSpan && !requestStarted)) {
        // A span passed through on a jump's way spends its whole duration; the
        // target span starts at the jump's offset into it.
        const bool atTarget = jumpinfo_ != nullptr && curspan_ == jumpinfo_->targetCursor.span();
        const std::int64_t duration = jumpinfo_ == nullptr ? 0
                                      : atTarget           ? jumpinfo_->targetOffset
                                                           : curspan_->duration();
        schedule_ = std::make_shared<SubSchedule>(curspan_, jumpinfo_ != nullptr && !atTarget, duration);
        schedulespan_ = curspan_;
    }
    bool running = false;
    KagStepRecord step{static_cast<std::uint8_t>(jumpinfo_ != nullptr ? 1 : 0), 0};
    const std::int32_t result = schedule_->exec(&step, *this, jumpinfo_.get(), elapsed, Kag::frameStep(), running);
    // The jump is over once its target span has spent the jump's time, even
    // while the target's command still waits (a click, a timed wait).
    const bool jumpEnds = jumpinfo_ != nullptr && curspan_ == jumpinfo_->targetCursor.span() &&
                          (result != 0 || schedule_->remaining() <= 0);
    if (result != 0) {
        spantime_ = 0;
        schedule_.reset();
        schedulespan_ = nullptr;
    }
    if (jumpEnds) {
        jumpinfo_.reset();
    }
    return result;
}

// --- skipping ------------------------------------------------------------------

bool KagScenario::isSkipping(std::int32_t wait, bool clickable)
{
    const std::shared_ptr<KAGTextLayer> text = Kag::textLayer();
    if ((skipmode_ || Kag::skipRequest() != 0) && (text == nullptr || text->findLastShownGlyph() != nullptr)) {
        return true;
    }
    if (playstate_ == kReplayingLastPage) {
        return true;
    }
    if (!skipnext_ && wait < kClickWaitThreshold) {
        return false;
    }
    if (debug::DebugStoryBot::running() != nullptr || (clickable && Kag::autoPlay())) {
        skipnext_ = true;
    }
    if (skipnext_) {
        skipnext_ = false;
        return true;
    }
    const std::int32_t now = Kag::now();
    if (Kag::autoPlay() && !Kag::isTextStillAppearing()) {
        if (autowaitstart_ == 0) {
            autowaitstart_ = now;
        }
        if (now > autowaitstart_ + Kag::autoWaitTime()) {
            return true;
        }
    }
    if (demotimers_.on) {
        for (std::size_t i = 0; i < 2; ++i) {
            if (demotimers_.marks[i] != 0 && now > demotimers_.marks[i] + demotimers_.durations[i]) {
                return true;
            }
        }
    }
    return jumpinfo_ != nullptr;
}

bool KagScenario::decideSkipOffer() const
{
    if (const auto* bot = debug::DebugStoryBot::running(); bot != nullptr && bot->allSkip()) {
        return true;
    }
    const gamedata::cmn::GameDataRoot* root = KagHost::current().commonData();
    if (root == nullptr || !root->system.isReadKey(ksname_) || ksname_.find("sub") != std::string::npos) {
        return false;
    }
    for (const char* list : {"scenario_prohibitskip", "scenario_brummel", "scenario_epilogue"}) {
        if (KAGConfig::listContains(list, ksname_.c_str())) {
            return false;
        }
    }
    const std::shared_ptr<JumpRequest> request = Kag::jumpRequest();
    if (request != nullptr && (request->flags & JumpRequest::kFinished) == 0) {
        return false;
    }
    return root->config.alreadyskip;
}

void KagScenario::openSkipDialog()
{
    if (warndialog_ != 0) {
        return;
    }
    const std::string scene = sceneTitleOf(Kag::getCurrentScenarioName());
    const auto warning = gamedata::GameDataUtil::findUistring("string_skip_warn");
    std::string message;
    if (!scene.empty() && warning) {
        message = scene + "\n" + (warning->string() != nullptr ? warning->string() : "");
    }
    warndialog_ = openYesNo(std::move(message));
    warnstate_ = -1;
}

void KagScenario::closeDialog()
{
    KagWindows::installed().requestClose(warndialog_);
    KagHost::current().storyState().keyMode = StoryFrameState::KeyMode::inGame;
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setInGameMode();
    }
    warndialog_ = 0;
}

std::int32_t KagScenario::pollSkipDialog()
{
    if (warndialog_ == 0) {
        return 0;
    }
    std::int32_t answer = KagWindows::installed().getResult(warndialog_);
    if (const auto* bot = debug::DebugStoryBot::running()) {
        const bool skips = bot->readSkip() || bot->allSkip();
        answer = skips && !debug::DebugStoryBot::playsOutUnread(currentTrackerScenario()) ? 0 : 1;
    }
    if (answer < 0) {
        return 0;
    }
    closeDialog();
    skipnext_ = false;
    skipcheck_ = false;
    playstate_ = 0;
    if (answer != 0 || warnstate_ >= 0) {
        return -1;
    }
    // A scene whose date title comes before its first page asks about
    // saving first.
    for (const ScenarioSpan* span = track_ != nullptr ? static_cast<ScenarioSpan*>(track_->head()) : nullptr;
         span != nullptr; span = span->nextSpan()) {
        if (span->data()->name == "pg") {
            break;
        }
        if (span->data()->name == "date_title") {
            warnstate_ = 0;
            return -1;
        }
    }
    return jumpToEnd();
}

std::int32_t KagScenario::warnOpenSave()
{
    StoryFrameState& frame = KagHost::current().storyState();
    switch (warnstate_) {
    case 0:
        frame.skipInProgress = true;
        if (warndialog_ == 0) {
            const gamedata::zym::GameDataRoot* product = KagHost::current().productData();
            std::string title;
            std::int32_t route = -1;
            std::int32_t day = -1;
            std::int32_t index = -1;
            KAGFcfParser::parseScenarioName(currentTrackerScenario(), title, route, day, index);
            const bool offered = !frame.flowJumpMarkers[StoryFrameState::kStoryStart] && product != nullptr &&
                                 product->autosave.daylinesave && route >= 0 && route != 3 &&
                                 !(route == 0 && day == 1 && index == 0);
            if (!offered) {
                warnstate_ = 2;
                return 0;
            }
            const auto warning = gamedata::GameDataUtil::findUistring("string_open_save_warn");
            warndialog_ = openYesNo(warning && warning->string() != nullptr ? warning->string() : "");
            return 0;
        }
        return pollSaveDialog();
    case 1:
        if (!frame.openSaveMenu) {
            frame.saveFromSkip = false;
            warnstate_ = 2;
        }
        return 0;
    case 2:
        frame.skipInProgress = false;
        warnstate_ = -1;
        return 1;
    default:
        return 0;
    }
}

std::int32_t KagScenario::pollSaveDialog()
{
    std::int32_t answer = KagWindows::installed().getResult(warndialog_);
    if (debug::DebugStoryBot::running() != nullptr) {
        answer = 1;
    }
    if (answer < 0) {
        return 0;
    }
    closeDialog();
    if (answer == 0) {
        StoryFrameState& frame = KagHost::current().storyState();
        frame.openSaveMenu = true;
        frame.saveFromSkip = true;
        warnstate_ = 1;
    } else {
        warnstate_ = 2;
    }
    return 0;
}

std::int32_t KagScenario::jumpToEnd()
{
    replayAllFlagCommands();
    const std::shared_ptr<KagScenario> running = Kag::runningScenario();
    const KagScenario& scenario = running != nullptr ? *running : *this;
    if (scenario.track_ != nullptr && scenario.track_->tail() != nullptr) {
        const auto* last = static_cast<const ScenarioSpan*>(scenario.track_->tail());
        Kag::setJumpRequest(std::make_shared<ToLineRequest>(last->line()));
    }
    if (auto* backlog = KagBacklog::installed()) {
        backlog->clear();
    }
    return 0;
}

} // namespace mirel::app::krkrz
