/*
 * Runs one full-screen title at a time as a small state machine driven by update: a stored request
 * waits, fades in, holds, in some cases waits for the scenario, fades out and goes idle. Requests
 * to skip or hold only leave a flag that the next update acts on. Drawing goes through the menu
 * pointer, which is checked before each use, so the timing also runs without a menu.
 */
#include "game/app/frame/story/DateTitleController.h"

#include <cmath>
#include <memory>

#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/StoryOverlay.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/util/GameLog.h"

namespace mirel::app::frame::story {
namespace {

// The game reports this controller's failures under its own name and line
// numbers, whatever file now holds them.
constexpr const char* kDateTitleLogSource = "DateTitleController";
constexpr std::int32_t kShowAssertLine = 272;
constexpr std::int32_t kSkipAssertLine = 299;
constexpr std::int32_t kHoldAssertLine = 307;

constexpr float kStartWait = 0.5f;
// A wait of this many ms passes on a click, in auto play once its delay is
// over, or while the scenario hurries: that ends the epilogue's wait.
constexpr std::int32_t kScenarioWait = 400;
constexpr float kSpeedEpsilon = 1.1920929e-7f;

// `label` is the key of the UICONST row to look up; `fallback` is the time in seconds used when
// that row is missing.
struct HoldRule {
    const char* label;
    float fallback;
};

constexpr HoldRule kHoldDayTitleFast{"ing_daytitlefast_time", 6.0f};
constexpr HoldRule kHoldDayTitle{"ing_daytitle_time", 11.0f};
constexpr HoldRule kHoldOpening{"ing_opning_time", 4.5f};
constexpr HoldRule kHoldEpilogue{"ing_epilogue_time", 4.5f};
constexpr HoldRule kHoldInterludeEnd{"ing_interlude_end_time", 4.5f};
constexpr HoldRule kHoldInterlude{"ing_interlude_time", 6.0f};

void assertMenu(const menu::StoryOverlay* menu, std::int32_t line)
{
    if (menu == nullptr) {
        debug::DebugAssert::assertFailed(kDateTitleLogSource, line, "menustoryPtr_");
    }
}

} // namespace

void DateTitleController::show(std::int32_t kind, std::int32_t day, const std::string& text)
{
    assertMenu(menustoryPtr_, kShowAssertLine);
    if (isShowing()) {
        debug::gameLog(orlet::OlLogLevel::Error, kDateTitleLogSource, __LINE__, "cannot show %s",
                       kind == kInterlude ? "interlude" : "date title");
        return;
    }
    // Tested after the showing check, so an unknown kind that arrives during a title is still
    // logged, while one that arrives in idle is dropped silently.
    if (kind != kDateTitle && kind != kInterlude) {
        return;
    }
    day_ = day;
    text_ = text;
    clearDayTitle();
    kind_ = kind;
    state_ = kWaiting;
    // With this set, the first update already counts its dt towards the start wait instead of
    // using that frame to reset the clock.
    started_ = true;
    elapsed_ = 0.0f;
}

void DateTitleController::update(float dt)
{
    if (state_ != kWaiting && state_ != kShowing) {
        return;
    }
    // The skip comes before the hold test; the other way round, a frozen title could not be ended.
    // It goes straight to idle without a fade out.
    if (skipRequest_) {
        skipRequest_ = false;
        finish();
        state_ = kIdle;
        return;
    }
    if (hold_) {
        return;
    }
    const float scaled = dt * speed_;
    if (state_ == kShowing) {
        updateShowing(dt, scaled);
        return;
    }
    // finish() clears started_ but leaves state_ alone, so a waiting title that was finished from
    // elsewhere begins its wait again from zero.
    if (!started_) {
        started_ = true;
        elapsed_ = 0.0f;
        return;
    }
    elapsed_ += scaled;
    // Strictly greater: at speed 1 with frames of 0.25 s, the second update reaches exactly 0.5
    // and still waits, and the third, at 0.75, starts the fade in.
    if (elapsed_ > kStartWait) {
        if (menustoryPtr_ != nullptr) {
            menustoryPtr_->resetDateWindow(kind_);
        }
        holdTime_ = chooseHoldTime();
        fade_ = 0.0f;
        state_ = kShowing;
        phase_ = kFadeIn;
        elapsed_ = 0.0f;
    }
}

// The showing phases share `elapsed_`: the hold counts from the start of the
// fade in, not from its end.
void DateTitleController::updateShowing(float dt, float scaled)
{
    elapsed_ += scaled;
    switch (phase_) {
    case kFadeIn:
        // Progress grows by one per scaled second, so the fade in takes 1 s at speed 1 and half a
        // second at speed 2. The title text appears only once it is complete.
        fade_ += scaled;
        if (fade_ < 1.0f) {
            fadeBlack(fade_, false);
            break;
        }
        fade_ = 1.0f;
        if (menustoryPtr_ != nullptr) {
            menustoryPtr_->setDayTitleSpeed(day_, text_, speed_);
            menustoryPtr_->showDayTitle(day_, text_);
        }
        phase_ = kHold;
        break;
    case kHold:
        // An 11 s hold at speed 1 leaves about 10 s after the fade in; at speed 2, fade and hold
        // together last 5.5 real seconds.
        if (elapsed_ > holdTime_) {
            fade_ = 0.0f;
            phase_ = isEpilogueInterlude() ? kWaitScenario : kFadeOut;
        }
        break;
    case kFadeOut:
        // Real time: a fast play mode shortens the title, not its fade out.
        fade_ += dt;
        if (fade_ < 1.0f) {
            fadeBlack(fade_, true);
            break;
        }
        fade_ = 1.0f;
        // The last step rarely lands on 1, so the end value is sent explicitly before the nodes
        // are cleared.
        fadeBlack(1.0f, true);
        clearDayTitle();
        started_ = false;
        state_ = kIdle;
        phase_ = kFadeIn;
        break;
    case kWaitScenario:
        // With no running scenario the title stays in this phase until one is running or a skip
        // ends it.
        if (const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
            scenario != nullptr && scenario->isSkipping(kScenarioWait, false)) {
            phase_ = kFadeOut;
        }
        break;
    default:
        break;
    }
}

void DateTitleController::finish()
{
    // A hold left on would freeze the next title as soon as it was shown.
    hold_ = false;
    clearDayTitle();
    phase_ = kFadeIn;
    if (const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario()) {
        scenario->setTimelineFlag(false);
    }
    started_ = false;
}

void DateTitleController::setSpeed(float factor)
{
    if (std::fabs(factor - speed_) <= kSpeedEpsilon) {
        return;
    }
    speed_ = factor;
    // Only the hold needs telling: at the end of the fade in, updateShowing passes the current
    // speed_ itself.
    if (state_ == kShowing && phase_ == kHold && menustoryPtr_ != nullptr) {
        menustoryPtr_->setDayTitleSpeed(day_, text_, factor);
    }
}

bool DateTitleController::requestSkip()
{
    if (!isShowing()) {
        return false;
    }
    assertMenu(menustoryPtr_, kSkipAssertLine);
    skipRequest_ = true;
    return true;
}

bool DateTitleController::requestHold()
{
    assertMenu(menustoryPtr_, kHoldAssertLine);
    if (!isShowing()) {
        return false;
    }
    // update returns before it touches elapsed_ or fade_, so a released title goes on from the
    // exact point where it stopped.
    hold_ = true;
    return true;
}

// The first matching rule wins, and the kind is tested before the text. A date title "0731" with
// day -1 gets the fast rule (6 s by default), with day 0 the normal one (11 s). An interlude
// "16-2" counts as an interlude end (4.5 s) only for day 1; otherwise it takes the plain 6 s.
float DateTitleController::chooseHoldTime() const
{
    const HoldRule* rule = &kHoldInterlude;
    if (kind_ == kDateTitle) {
        rule = text_ == "0731" && day_ < 0 ? &kHoldDayTitleFast : &kHoldDayTitle;
    } else if (text_ == "mirel" || text_ == "mirel2") {
        rule = &kHoldOpening;
    } else if (isEpilogueInterlude()) {
        rule = &kHoldEpilogue;
    } else if ((text_ == "16-2" && day_ == 1) || text_.find("-out") != std::string::npos) {
        rule = &kHoldInterludeEnd;
    }
    const auto row = gamedata::GameDataUtil::findUiconst(rule->label);
    return row != nullptr ? row->float_value() : rule->fallback;
}

// Decides both the hold time and whether the scenario wait follows the hold, so a new epilogue
// text added here changes both.
bool DateTitleController::isEpilogueInterlude() const
{
    return kind_ == kInterlude && (text_ == "epilogue_in" || text_ == "epilogue_in2");
}

void DateTitleController::clearDayTitle()
{
    if (menustoryPtr_ != nullptr) {
        menustoryPtr_->clearDayTitle();
    }
}

void DateTitleController::fadeBlack(float progress, bool front)
{
    if (menustoryPtr_ != nullptr) {
        menustoryPtr_->fadeBlack(progress, front);
    }
}

} // namespace mirel::app::frame::story
