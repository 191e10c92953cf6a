// The bonus corner's offer: "approachBrummelCorner" lays the entrance out,
// "_approach" asks whether to enter, stamps the corner, plays its entrance
// or hands over to the continue question (askContinue), which jumps back to
// the position the story left, or goes on to the return of a called corner.
#include <cstdint>
#include <string>

#include "dravel/fw/frame/MainFrame.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/transition/KAGCornerEntrance.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/tags/KAGStoryTags_local.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagWindows.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/krkrz/tags/KagTagTables.h"
#include "game/app/krkrz/module/KagRecorder.h"
#include "game/app/vfx/VfxManager.h"

namespace mirel::app::krkrz {

// Puts a yes/no offer in front of a side scenario and sequences what follows the answer. The
// approach tag only queues commands and sets cornerstep_. The queued "_approach" then moves that
// step along over repeated calls, returning 0 while it waits and 1 when it is done. cornerdialog_
// carries the open dialog's id between calls and 0 means none, so it must be closed and zeroed
// before the next question can open. Declining leads to the continue question, whose own step
// lives in the host's story state. Opening a select puts the keys in menu mode, and taking its
// answer puts them back.
void keysForMenu()
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setMenuMode();
    }
}

// Counterpart of keysForMenu(), called once a select has its answer; without a key map both do
// nothing.
void keysForStory()
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setInGameMode();
    }
}

namespace {

constexpr const char* kCornerLogSource = "KAGParserTagBrummel";
constexpr std::int32_t kCornerInfoLevel = 200;
constexpr float kFirstVisitMessageSeconds = 3.0f;
// Stamp bits exist for corner scenes 0 to 39.
constexpr std::int32_t kLastStampBit = 39;

// Continue steps.
constexpr std::int32_t kContinueIdle = 0;
// Handled by the same case as kContinueIdle; what separates them is whether cornerdialog_ already
// holds an id.
constexpr std::int32_t kContinueAsking = 1;
// Input stays blocked for as long as this step lasts.
constexpr std::int32_t kContinueFading = 2;
// Waits for the OK dialog that tells of a missing destination.
constexpr std::int32_t kContinueMissing = 3;

constexpr const char* kMissingDestination =
    "遷移先のデータが見つかりませんでした\nデバッグ機能を使って選択肢をスキップしている可能性があります";

// A yes/no select titled by the UI string `label`.
std::int32_t openYesNo(const char* label)
{
    const auto title = gamedata::GameDataUtil::findUistring(label);
    SelectDescription description;
    // A string that is not found gives an empty title, and the select is opened all the same.
    description.title = title && title->string() != nullptr ? title->string() : "";
    description.yesNo = true;
    const std::int32_t id = KagWindows::installed().openSelect(description);
    keysForMenu();
    return id;
}

// Without an effect manager there is no overlay to wait for.
bool overlayAtTarget()
{
    vfx::VfxManager* effects = vfx::VfxManager::instance();
    if (effects == nullptr) {
        return true;
    }
    const vfx::VfxManager::Overlay& overlay = effects->overlay();
    return overlay.currentLevel == overlay.targetLevel;
}

// Sends the overlay from level 0 to 1. With the fade locked or no effect manager nothing is
// changed, and kContinueFading then goes by the levels as they stand.
void startContinueFade(KagHost& host)
{
    vfx::VfxManager* effects = vfx::VfxManager::instance();
    if (effects == nullptr || host.isFadeLocked()) {
        return;
    }
    vfx::VfxManager::Overlay& overlay = effects->overlay();
    // Setting the two levels apart is what makes overlayAtTarget() false at first; with equal
    // levels the jump would not wait for the fade.
    overlay.currentLevel = 0;
    overlay.targetLevel = 1;
    overlay.active = true;
    overlay.closing = false;
    overlay.mode = 0;
}

void stampCorner(KagHost& host, const std::string& scenario)
{
    // A file outside the corner list has no stamp of its own.
    if (!KAGConfig::isBrummelScenario(scenario.c_str())) {
        return;
    }
    const std::int32_t index = KAGConfig::getBrummelIndex(scenario.c_str());
    gamedata::zym::GameDataRoot* root = host.productData();
    if (root != nullptr && index >= 0 && index <= kLastStampBit) {
        // Scene 5 sets bit 5, the value 32. The one must be 64 bits wide because scenes 32 to 39
        // lie beyond a 32-bit shift. The OR keeps earlier stamps, so stamping twice changes
        // nothing.
        root->system.brummelstamp |= std::uint64_t{1} << index;
    }
}

// Called after the first answer in a corner not yet in the read map, unless the story state blocks
// the message with a nonzero firstVisitMessageBlock.
void queueFirstVisitMessage(KagHost& host)
{
    if (host.storyState().firstVisitMessageBlock != 0) {
        return;
    }
    host.postSystemMessage("string_msg_newfennik", false, kFirstVisitMessageSeconds);
}

} // namespace

// Ends in one call whichever way it goes. "_approach" is given this tag's own attributes, which is
// how a "noinit" written here reaches enterCorner(). If nothing can be inserted, cornerstep_ keeps
// its old value.
int KagScenario::tag_approachBrummelCorner(KagExecContext* context, ScenarioData* data, int)
{
    const KAGAttributeMap entrance{
        {"file", KAGConfig::getRootString("brummel_gate")}, {"time", "800"}, {"method", "crossfade"}};
    if (!canInsertBehind(context)) {
        return 1;
    }
    CommandInserter inserter(*context);
    if (isCornerReplay() || hostOf(context).storyState().quickEntry != 0) {
        if (const std::shared_ptr<KAGLayer> frame = Kag::windowImageLayer()) {
            frame->setOpacity(0);
        }
        inserter.insert("textoff", {});
        inserter.insert("_approach", data->attributes());
        // Starting at this step takes "_approach" straight to its default branch, so neither the
        // question nor the read mark and stamp of kCornerAsk happen.
        cornerstep_ = kCornerEnter;
        return 1;
    }
    inserter.insert("textoff", entrance);
    inserter.insert("fadein", entrance);
    inserter.insert("pg", {});
    inserter.insert("_approach", data->attributes());
    cornerstep_ = kCornerAsk;
    return 1;
}

int KagScenario::tag__approach(KagExecContext* context, ScenarioData* data, int elapsed)
{
    // Ends the tag before any step runs: no dialog, no stamp, and cornerstep_ stays as it was.
    if (onWayToJumpTarget(context)) {
        return 1;
    }
    switch (cornerstep_) {
    case kCornerAsk: {
        cornerdialog_ = openYesNo("stirng_fennik_warn");
        cornerstep_ = kCornerAnswer;
        gamedata::cmn::GameDataRoot* root = hostOf(context).commonData();
        if (root != nullptr) {
            // Must be read before the emplace below, which adds the name; the other way round no
            // visit would count as the first.
            cornerfirstvisit_ = !root->system.readmap.contains(ksname_);
            root->system.readmap.emplace(ksname_, true);
        }
        // Stamped when the question is put, so a corner that is then declined has its stamp too.
        stampCorner(hostOf(context), ksname_);
        return 0;
    }
    case kCornerAnswer: {
        std::int32_t answer = KagWindows::installed().getResult(cornerdialog_);
        // A running bot overrides the dialog, and comes before the recorder. Here 1 declines and 0
        // enters, so a recording enters the corner.
        if (const auto* bot = debug::DebugStoryBot::running()) {
            answer = bot->skipBonus() ? 1 : 0;
        } else if (KagRecorder::installed().isRecording()) {
            answer = 0;
        }
        // A negative result means no answer yet; the tag is called again.
        if (answer < 0) {
            return 0;
        }
        KagWindows::installed().requestClose(cornerdialog_);
        keysForStory();
        cornerdialog_ = 0;
        // Either answer queues the message; clearing the flag keeps it to one.
        if (cornerfirstvisit_) {
            queueFirstVisitMessage(hostOf(context));
            cornerfirstvisit_ = false;
        }
        if (answer == 1) {
            cornerstep_ = kCornerContinue;
            return 0;
        }
        cornerstep_ = kCornerEnter;
        break;
    }
    case kCornerContinue:
        if (askContinue(hostOf(context)) != 0) {
            // Set back for the next corner, since cornerstep_ outlives this tag.
            cornerstep_ = kCornerAsk;
            moveToCornerReturn();
        }
        // Zero in both cases: either the continue question is still open, or moveToCornerReturn()
        // has itself placed curspan_ on what comes next.
        return 0;
    default:
        break;
    }
    // Entering: the entrance follows unless "noinit" asks for none.
    enterCorner(context, *data, elapsed);
    return 1;
}

void KagScenario::enterCorner(KagExecContext* context, const ScenarioData& data, std::int32_t elapsed)
{
    // Only the exact text "true" suppresses the entrance; any other value plays it.
    const char* noinit = findAttribute(data.attributes(), "noinit");
    if ((noinit != nullptr && std::string(noinit) == "true") || !canInsertBehind(context)) {
        return;
    }
    kagLogV(kCornerInfoLevel, kCornerLogSource, __LINE__, "approach e=%d", static_cast<int>(elapsed));
    CommandInserter inserter(*context);
    for (CornerEntranceCommand& command : cornerEntranceCommands(chooseCornerEntrance(ksname_), elapsed)) {
        inserter.insert(command.name.c_str(), std::move(command.attributes));
    }
}

// Declined: the corner's script is passed over up to its "return"; a corner
// without one ends as at the end of its script.
void KagScenario::moveToCornerReturn()
{
    // The search starts behind the current span and stops at the first "return"; spans without
    // data are stepped over.
    ScenarioSpan* span = curspan_ != nullptr ? curspan_->nextSpan() : nullptr;
    while (span != nullptr && (span->data() == nullptr || span->data()->name != "return")) {
        span = span->nextSpan();
    }
    curspan_ = span;
    spantime_ = 0;
}

// Returns 0 to be called again and 1 once the matter is settled, with continueStep back at idle. A
// remembered file is tried first, then a calling scenario, and only without either is the player
// told that the destination is missing.
int KagScenario::askContinue(KagHost& host)
{
    StoryFrameState& frame = host.storyState();
    switch (frame.continueStep) {
    case kContinueIdle:
    case kContinueAsking: {
        if (cornerdialog_ == 0) {
            cornerdialog_ = openYesNo("stirng_continue_warn");
            frame.continueStep = kContinueAsking;
            return 0;
        }
        std::int32_t answer = KagWindows::installed().getResult(cornerdialog_);
        // Unattended runs answer 1, which ends the question without a jump.
        if (debug::DebugStoryBot::running() != nullptr || KagRecorder::installed().isRecording()) {
            answer = 1;
        }
        if (answer < 0) {
            return 0;
        }
        KagWindows::installed().requestClose(cornerdialog_);
        keysForStory();
        cornerdialog_ = 0;
        if (answer != 0) {
            frame.continueStep = kContinueIdle;
            return 1;
        }
        if (!frame.continueFile.empty()) {
            // Input is held from the fade until the jump is made.
            startContinueFade(host);
            if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
                engine->blockInput();
            }
            frame.continueStep = kContinueFading;
        } else if (!Kag::pendingScenarios().empty()) {
            // A corner the story called goes back by its own return: there
            // is nothing missing to tell of.
            frame.continueStep = kContinueIdle;
            return 1;
        } else {
            frame.continueStep = kContinueMissing;
            cornerdialog_ = KagWindows::installed().openOkDialogText(kMissingDestination);
        }
        return 0;
    }
    case kContinueFading:
        if (!overlayAtTarget()) {
            return 0;
        }
        if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
            // Pairs with blockInput() at the start of the fade, and comes before the jump so that
            // input returns even if setNextScenario() fails.
            engine->releaseInput();
        }
        // The line belongs to the remembered file, so it is requested only when that file was
        // accepted.
        if (Kag::setNextScenario(frame.continueFile)) {
            Kag::requestJumpToLine(frame.continueLine, nullptr);
        }
        frame.continueStep = kContinueIdle;
        frame.afterContinue = 1;
        return 1;
    case kContinueMissing:
        // cornerdialog_ now holds the OK dialog's id, not the question's.
        if (KagWindows::installed().getResult(cornerdialog_) < 0) {
            return 0;
        }
        KagWindows::installed().requestClose(cornerdialog_);
        cornerdialog_ = 0;
        frame.continueStep = kContinueIdle;
        return 1;
    default:
        frame.continueStep = kContinueIdle;
        return 1;
    }
}

// Both records leave the fourth column empty, the one that holds the revert handler in the flag
// tags' table.
KagTagFamily storyCornerTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"approachBrummelCorner", nullptr, &KagScenario::tag_approachBrummelCorner, nullptr,
         KagCommandType::approachBrummelCorner},
        {"_approach", nullptr, &KagScenario::tag__approach, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
