// The jump requests: the line jump, the previous-page and next-page
// searches with their finders, and the waits for another script.
#include "game/app/krkrz/module/KagJumpRequests.h"

#include <utility>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"
#include "game/app/krkrz/compile/KAGJumpInfo.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace mirel::app::krkrz {
namespace {

// Moves play to another place in the script through request objects that are executed repeatedly
// until they answer true and keep their state between calls. A page search walks the script's span
// list from the current span. A hit becomes a seek; a miss applies the flag commands of the
// stretch walked and usually installs a waitStep that opens another script. That step leaves a
// preStep behind, which holds the request back while the script loads and then calls a callback
// that sets the state to kContinue or kDone. On kContinue the search starts over in the loaded
// script.
constexpr const char* kJumpRequestLogSource = "KagJumpRequests";

// Command types of the spans the searches look at.
constexpr std::uint8_t kJumpLabelType = 1;
constexpr std::uint8_t kJumpTextType = 2;
// Both ends of the range are included, so types 4, 5 and 6 are page breaks.
constexpr std::uint8_t kJumpPageBreakFirst = 4;
constexpr std::uint8_t kJumpPageBreakLast = 6;
constexpr std::uint8_t kJumpTalkFirst = 67;
constexpr std::uint8_t kJumpTalkLast = 73;
constexpr std::uint8_t kJumpDoubleColumnType = 27;
constexpr std::uint8_t kJumpSayType = 28;
constexpr std::uint8_t kJumpCallType = 39;
constexpr std::uint8_t kJumpShowStaffRoleType = 48;
constexpr std::uint8_t kJumpReturnType = 115;

// The type alone is not enough: a label without the page mark does not bound a page.
bool isJumpPageLabel(const ScenarioSpan& span)
{
    return span.type() == kJumpLabelType && span.isPageLabel();
}

bool isJumpPageBreak(const ScenarioSpan& span)
{
    return span.type() >= kJumpPageBreakFirst && span.type() <= kJumpPageBreakLast;
}

// Wider than isJumpPageBreak, as types 67 to 73 also bound a page here. findPrevPageLastInput uses
// the narrower test, because there a break is a place to land on and not a boundary.
bool isJumpPageEnd(const ScenarioSpan& span)
{
    return isJumpPageBreak(span) || (span.type() >= kJumpTalkFirst && span.type() <= kJumpTalkLast);
}

bool isJumpPageText(const ScenarioSpan& span)
{
    return span.type() == kJumpTextType || span.type() == kJumpDoubleColumnType;
}

// Null is accepted because a finder that runs off the span list leaves its current span null.
// Callers can therefore pass a failed search's result straight in to tell a call from the end of
// the list.
bool isCallSpan(const ScenarioSpan* span)
{
    return span != nullptr && span->type() == kJumpCallType;
}

ScenarioSpan* firstSpanOf(const KagScenario& scenario)
{
    return scenario.track() != nullptr ? static_cast<ScenarioSpan*>(scenario.track()->head()) : nullptr;
}

// The scenario's files are still arriving.
bool scenarioStillLoading()
{
    const std::shared_ptr<KagScenario> running = Kag::runningScenario();
    // With no running scenario there is nothing to wait for, so the waiting steps go on and report
    // the script as loaded.
    if (running == nullptr) {
        return false;
    }
    KAGFlowTracker* tracker = Kag::flowTracker();
    // The tracker is asked first; while it answers true, the scenario itself is not polled in that
    // call.
    return (tracker != nullptr && tracker->updateFlowInfo()) || running->poll();
}

std::shared_ptr<const dravel::fw::timeline::TlStateList> spanStatesOf(const ScenarioSpan* span)
{
    return span != nullptr ? span->stateList() : nullptr;
}

// The jump just made keeps `startSpanData` alive while it runs.
void keepWithJump(const KagScenario& scenario,
                  const std::shared_ptr<const dravel::fw::timeline::TlStateList>& startSpanData)
{
    if (scenario.jumpInfo() != nullptr) {
        // The cast only drops const to fit the field's type. This must run after the jump has been
        // made, since the reference is stored in that jump's own info.
        scenario.jumpInfo()->keepAlive = std::const_pointer_cast<dravel::fw::timeline::TlStateList>(startSpanData);
    }
}

// Seeks (replaying or reverting the story flags on the way) from the state of
// the span the request started at.
void seekKeeping(KagScenario& scenario, ScenarioSpan* target, std::int32_t* elapsed,
                 const std::shared_ptr<const dravel::fw::timeline::TlStateList>& startSpanData,
                 std::function<void()> onEnd = nullptr)
{
    // The seek gets only a raw pointer to the start states. The shared reference is handed to the
    // jump on the next line, so the states outlive the request that took them.
    scenario.seekToSpan(target, elapsed, std::move(onEnd), startSpanData.get());
    keepWithJump(scenario, startSpanData);
}

} // namespace

// --- the base and its waits ------------------------------------------------------

bool JumpRequest::execute(KagScenario& scenario, std::int32_t& elapsed)
{
    if (!preStep) {
        return true;
    }
    // Taken out while it runs: its callback may install the next one.
    PreStep step = std::move(preStep);
    // A moved-from std::function has an unspecified state, so it is cleared by hand. The test
    // below can then tell whether the step installed a successor.
    preStep = nullptr;
    // A step that answers false is put back for the next call, unless it installed a newer one,
    // which wins. One that answers true is finished, and the derived execute goes on in the same
    // call with whatever state the callback set.
    if (!step(&scenario, &elapsed)) {
        if (!preStep) {
            preStep = std::move(step);
        }
        return false;
    }
    return true;
}

// Only arms the wait; the script is opened when waitStep runs. The call's storage name and line
// number are copied, so the step does not depend on the call span still existing by then.
void JumpRequest::waitForCalledScript(const ScenarioSpan& call, std::int32_t startLine, Callback callback)
{
    const char* storage = findAttribute(call.data()->attributes(), "storage");
    // The return point goes back to the call's line.
    waitStep = [this, name = std::string(storage != nullptr ? storage : ""), line = call.line(), startLine,
                callback = std::move(callback), loaded = false]() mutable {
        // The step acts once. Later runs answer false without loading the script again.
        if (loaded) {
            return false;
        }
        loaded = true;
        const std::shared_ptr<KagScenario> caller = Kag::runningScenario();
        const ScenarioSpan* returnSpan = nullptr;
        if (caller != nullptr) {
            // The return point is looked up by line in the scenario running now, and the first
            // span on that line is taken. If none matches, a null return span is passed on.
            for (ScenarioSpan* span = firstSpanOf(*caller); span != nullptr; span = span->nextSpan()) {
                if (span->line() == line) {
                    returnSpan = span;
                    break;
                }
            }
        }
        // A non-zero result means failure. The callback is still not called from here: both
        // outcomes go through preStep, so the state changes only inside the request's next
        // execute.
        if (Kag::LoadScenario(name, returnSpan, startLine) != 0) {
            preStep = [callback](KagScenario*, std::int32_t*) {
                callback(false);
                return true;
            };
        } else {
            preStep = [callback](KagScenario*, std::int32_t*) {
                if (scenarioStillLoading()) {
                    return false;
                }
                callback(true);
                return true;
            };
        }
        return false;
    };
}

void JumpRequest::waitForPreviousScript(Callback callback)
{
    waitStep = [this, callback = std::move(callback), asked = false]() mutable {
        if (asked) {
            return false;
        }
        asked = true;
        // Success answers true from this step and failure answers false. In both cases the preStep
        // holds its own copy of the callback and so does not depend on this closure.
        if (Kag::openPreviousScenario()) {
            preStep = [callback](KagScenario*, std::int32_t*) {
                if (scenarioStillLoading()) {
                    return false;
                }
                callback(true);
                return true;
            };
            return true;
        }
        preStep = [callback](KagScenario*, std::int32_t*) {
            callback(false);
            return true;
        };
        return false;
    };
}

void JumpRequest::waitForNextScript(Callback callback)
{
    // The flag goes up as soon as the wait is armed and comes down only after the callback has
    // run, on success and on failure alike. The callback therefore still sees it set.
    flags |= kNextScriptSwitch;
    waitStep = [this, callback = std::move(callback), asked = false]() mutable {
        if (asked) {
            return false;
        }
        asked = true;
        if (Kag::openNextScenario()) {
            preStep = [this, callback](KagScenario*, std::int32_t*) {
                if (scenarioStillLoading()) {
                    return false;
                }
                callback(true);
                flags &= static_cast<std::uint8_t>(~kNextScriptSwitch);
                return true;
            };
            return true;
        }
        preStep = [this, callback](KagScenario* scenario, std::int32_t*) {
            if (scenario != nullptr) {
                // With no next script to open, the scenario is marked as ended before the callback
                // hears of the failure.
                scenario->markEnded();
            }
            callback(false);
            flags &= static_cast<std::uint8_t>(~kNextScriptSwitch);
            return true;
        };
        return false;
    };
}

// --- the line jump ------------------------------------------------------------------

bool ToLineRequest::execute(KagScenario& scenario, std::int32_t& elapsed)
{
    if (!JumpRequest::execute(scenario, elapsed)) {
        return false;
    }
    // The jump is under way. Only its end callback moves the state to kDone, and the execute after
    // that answers true.
    if (state_ == kJumping) {
        return false;
    }
    if (state_ == kDone) {
        return true;
    }
    // Set before the jump is made, so that an end callback running inside makeJumpInfo would not
    // have its kDone overwritten.
    state_ = kJumping;
    ScenarioSpan* target = firstSpanOf(scenario);
    while (target != nullptr && target->line() != line_) {
        target = target->nextSpan();
    }
    if (target == nullptr) {
        state_ = kDone;
        flags |= kFinished;
        return false;
    }
    const ScenarioSpan* current = scenario.currentSpan();
    // The jump may outlive the request (a cleared pending slot).
    scenario.makeJumpInfo(
        scenario.makeJumpCursor(target), firstSpanOf(scenario),
        [self = weak_from_this()] {
            // The lock fails once the request is gone, and the jump then ends without touching it.
            // This relies on the request being owned by a shared_ptr.
            if (const std::shared_ptr<JumpRequest> request = self.lock()) {
                auto& line = static_cast<ToLineRequest&>(*request);
                line.state_ = kDone;
                line.flags |= kFinished;
            }
        },
        current != nullptr ? &current->states() : nullptr, &elapsed);
    return false;
}

// --- finders ---------------------------------------------------------------------------

bool ScenarioSpanFinder::findPrevPageLastInput(ScenarioSpanFinder& finder, bool)
{
    ScenarioSpan* remembered = nullptr;
    for (ScenarioSpan* span = finder.current; span != nullptr; span = span->prevSpan()) {
        finder.current = span;
        if (span->type() == kJumpCallType) {
            return false;
        }
        if (remembered == nullptr && (isJumpPageText(*span) || isJumpPageBreak(*span))) {
            remembered = span;
        }
        if (isJumpPageLabel(*span) && remembered != nullptr) {
            finder.current = remembered;
            return true;
        }
    }
    finder.current = nullptr;
    return false;
}

// Each earlier text replaces the one held and drops the say found so far, so the walk ends on the
// page's first text, or on the nearest say before it. For label, say, text A, text B, break, a
// walk from the break passes B and A and lands on the say. Boundaries met before any text are
// passed over.
bool ScenarioSpanFinder::findPrevPageFirstInputOrSay(ScenarioSpanFinder& finder, bool acceptLineZero)
{
    ScenarioSpan* text = nullptr;
    ScenarioSpan* say = nullptr;
    for (ScenarioSpan* span = finder.current; span != nullptr; span = span->prevSpan()) {
        finder.current = span;
        if (span->type() == kJumpCallType) {
            return false;
        }
        if (isJumpPageText(*span)) {
            text = span;
            say = nullptr;
        } else if (span->type() == kJumpSayType && text != nullptr && say == nullptr) {
            say = span;
        }
        if ((isJumpPageLabel(*span) || isJumpPageEnd(*span)) && text != nullptr) {
            finder.current = say != nullptr ? say : text;
            return true;
        }
        // The first line of a script can stand in for a page boundary. Here the text is taken even
        // when a say was found. The previous-page request passes false and does not use this.
        if (acceptLineZero && span->line() == 0 && text != nullptr) {
            finder.current = text;
            return true;
        }
    }
    finder.current = nullptr;
    return false;
}

// A boundary has to be crossed before anything counts, so the rest of the current page is skipped.
// For text A, break, say, text B, a walk from A lands on the say. A further boundary drops a say
// already found, so a page without text is passed over. Failure leaves finder.current on a call,
// or null at the end of the list.
bool ScenarioSpanFinder::findNextPage(ScenarioSpanFinder& finder, bool)
{
    bool newPage = false;
    ScenarioSpan* say = nullptr;
    for (ScenarioSpan* span = finder.current; span != nullptr; span = span->nextSpan()) {
        finder.current = span;
        if (span->type() == kJumpCallType) {
            return false;
        }
        if (isJumpPageLabel(*span) || isJumpPageEnd(*span)) {
            newPage = true;
            say = nullptr;
        } else if (newPage && span->type() == kJumpSayType) {
            say = span;
        } else if (newPage && (isJumpPageText(*span) || span->type() == kJumpShowStaffRoleType)) {
            finder.current = say != nullptr ? say : span;
            return true;
        }
    }
    finder.current = nullptr;
    return false;
}

// --- previous page ----------------------------------------------------------------------

bool ToPrevPageRequestBase::execute(KagScenario& scenario, std::int32_t& elapsed)
{
    // Kept for jumpToScriptStart, which a callback inside JumpRequest::execute can reach without
    // being handed the value. It points at the caller's variable and is cleared before returning.
    elapsed_ = &elapsed;
    bool done = false;
    // A finished preStep may just have set the state, so a script that has loaded is searched in
    // this same call.
    if (JumpRequest::execute(scenario, elapsed)) {
        switch (state_) {
        case PageRequestState::kStart:
            done = start(scenario, elapsed);
            break;
        case PageRequestState::kContinue:
            done = continueInLoadedScript(scenario, elapsed);
            break;
        case PageRequestState::kWaiting:
            break;
        case PageRequestState::kDone:
            done = true;
            break;
        }
    }
    elapsed_ = nullptr;
    return done;
}

bool ToPrevPageRequestBase::start(KagScenario& scenario, std::int32_t& elapsed)
{
    ScenarioSpan* current = scenario.currentSpan();
    // Held in the request because the search may move on to other scripts, while the final seek
    // still needs the states of the span it began at.
    startSpanData_ = spanStatesOf(current);
    // The start of the current page; a page boundary counts only once a span
    // of this page lies behind it.
    ScenarioSpan* pageStart = nullptr;
    ScenarioSpan* reached = nullptr;
    bool pageSeen = false;
    for (ScenarioSpan* span = current; span != nullptr; span = span->prevSpan()) {
        if (span->type() == kJumpCallType) {
            reached = span;
            break;
        }
        if (pageSeen && (isJumpPageLabel(*span) || isJumpPageEnd(*span))) {
            pageStart = span;
            break;
        }
        pageSeen = pageSeen || isJumpPageText(*span);
    }
    if (pageStart != nullptr) {
        ScenarioSpanFinder finder{pageStart, pageStart};
        if (finder_(finder, false)) {
            seekKeeping(scenario, finder.current, &elapsed, startSpanData_);
            state_ = PageRequestState::kDone;
            return true;
        }
        // A failed search leaves either a call span or null here, and this decides below whether
        // the called script or the previous one is opened.
        reached = finder.current;
    }
    // Takes the story flags back over the stretch walked so far, since the search goes on in
    // another script.
    scenario.applyFlagCommands(current, reached, false, false);
    state_ = PageRequestState::kWaiting;
    waitForEarlierScript(reached, [] { Kag::resetModesAfterScriptSwitch(); });
    return false;
}

bool ToPrevPageRequestBase::continueInLoadedScript(KagScenario& scenario, std::int32_t& elapsed)
{
    // The loaded script is entered from outside, so no start of a current page has to be found
    // first and the finder begins at the current span.
    ScenarioSpan* current = scenario.currentSpan();
    ScenarioSpanFinder finder{current, current};
    if (finder_(finder, false)) {
        seekKeeping(scenario, finder.current, &elapsed, startSpanData_);
        state_ = PageRequestState::kDone;
        return true;
    }
    scenario.applyFlagCommands(current, finder.current, false, false);
    // The first switch resets the modes; further switches reset colour and overlays with the
    // opposite arguments. The state may be set after arming, because the callback cannot run
    // before a later execute.
    waitForEarlierScript(finder.current, [] { Kag::resetColorAndOverlays(true, false); });
    state_ = PageRequestState::kWaiting;
    return false;
}

// A call is entered from its end, because the search runs backwards, and without running
// `switched`. Capturing `this` works because the closures are stored in this very request.
void ToPrevPageRequestBase::waitForEarlierScript(ScenarioSpan* reached, std::function<void()> switched)
{
    if (isCallSpan(reached)) {
        waitForCalledScript(*reached, KagScenario::kStartAtEnd, [this](bool loaded) {
            state_ = loaded ? PageRequestState::kContinue : PageRequestState::kDone;
        });
        return;
    }
    waitForPreviousScript([this, switched = std::move(switched)](bool loaded) {
        if (loaded) {
            switched();
            state_ = PageRequestState::kContinue;
            return;
        }
        state_ = PageRequestState::kDone;
        // No earlier script exists, so the request settles for the start of the running one.
        if (const std::shared_ptr<KagScenario> running = Kag::runningScenario()) {
            jumpToScriptStart(*running);
        }
    });
}

void ToPrevPageRequestBase::jumpToScriptStart(KagScenario& scenario)
{
    ScenarioSpan* head = firstSpanOf(scenario);
    if (head == nullptr) {
        return;
    }
    // The story flags were taken back when the search gave up.
    scenario.makeJumpInfo(scenario.makeJumpCursor(head), head, nullptr, startSpanData_.get(), elapsed_);
    keepWithJump(scenario, startSpanData_);
    Kag::resetStage(true);
    flags |= kStageReset;
}

// --- next page -----------------------------------------------------------------------------

bool ToNextPageRequest::execute(KagScenario& scenario, std::int32_t& elapsed)
{
    if (!JumpRequest::execute(scenario, elapsed)) {
        return false;
    }
    switch (state_) {
    case PageRequestState::kStart:
        return start(scenario, elapsed);
    case PageRequestState::kContinue:
        return continueInLoadedScript(scenario, elapsed);
    case PageRequestState::kWaiting:
        return false;
    case PageRequestState::kDone:
        return true;
    }
    return false;
}

bool ToNextPageRequest::start(KagScenario& scenario, std::int32_t& elapsed)
{
    ScenarioSpan* current = scenario.currentSpan();
    startSpanData_ = spanStatesOf(current);
    ScenarioSpanFinder finder{current, current};
    if (ScenarioSpanFinder::findNextPage(finder, false)) {
        seekKeeping(scenario, finder.current, &elapsed, startSpanData_);
        state_ = PageRequestState::kDone;
        return true;
    }
    // The flag commands between the current span and the stopping point are applied forwards, so
    // the pages skipped leave their effect before another script is opened.
    scenario.applyFlagCommands(current, finder.current, true, true);
    if (isCallSpan(finder.current)) {
        state_ = PageRequestState::kWaiting;
        waitForCalledScript(*finder.current, 0, [this](bool loaded) {
            state_ = loaded ? PageRequestState::kContinue : PageRequestState::kDone;
        });
        return false;
    }
    return atScriptEnd(scenario, elapsed);
}

bool ToNextPageRequest::atScriptEnd(KagScenario& scenario, std::int32_t& elapsed)
{
    ScenarioSpan* lastReturn = nullptr;
    // Later returns overwrite earlier ones, so the last return at or after the current span is the
    // target. Returns behind the current span do not count.
    for (ScenarioSpan* span = scenario.currentSpan(); span != nullptr; span = span->nextSpan()) {
        if (span->type() == kJumpReturnType) {
            lastReturn = span;
        }
    }
    KAGFlowTracker* tracker = Kag::flowTracker();
    if (tracker != nullptr && tracker->locateNode()) {
        // On the flow chart the script's own end leads on.
        if (lastReturn == nullptr) {
            return false;
        }
        seekKeeping(scenario, lastReturn, &elapsed, startSpanData_);
        state_ = PageRequestState::kDone;
        return true;
    }
    if (lastReturn == nullptr) {
        // Nothing leads on from here: searching again every frame would hold
        // the pending slot for ever.
        kagLogV(300, kJumpRequestLogSource, __LINE__, "next page: no page and no return after %s; the script ends",
                scenario.ksname().c_str());
        scenario.markEnded();
        state_ = PageRequestState::kDone;
        return true;
    }
    // The waiting state comes before the seek, whose end callback arms the next wait. The next
    // script is therefore asked for only once play has reached the return.
    state_ = PageRequestState::kWaiting;
    seekKeeping(scenario, lastReturn, &elapsed, startSpanData_, [self = weak_from_this()] {
        const std::shared_ptr<JumpRequest> request = self.lock();
        if (request == nullptr) {
            return;
        }
        auto* next = static_cast<ToNextPageRequest*>(request.get());
        // A plain pointer is enough here: the callback is stored inside the request it points to,
        // whereas the seek outside had to hold a weak one.
        next->waitForNextScript([next](bool loaded) {
            if (loaded) {
                Kag::resetModesAfterScriptSwitch();
            }
            next->state_ = loaded ? PageRequestState::kContinue : PageRequestState::kDone;
        });
    });
    return false;
}

bool ToNextPageRequest::continueInLoadedScript(KagScenario& scenario, std::int32_t& elapsed)
{
    ScenarioSpan* current = scenario.currentSpan();
    ScenarioSpanFinder finder{current, current};
    if (ScenarioSpanFinder::findNextPage(finder, false)) {
        // Unlike the seeks in start, this one passes no start states, so nothing from the script
        // left behind is carried into it.
        scenario.seekToSpan(finder.current, &elapsed, nullptr, nullptr);
        state_ = PageRequestState::kDone;
        return true;
    }
    scenario.applyFlagCommands(current, finder.current, true, true);
    state_ = PageRequestState::kWaiting;
    const Callback switched = [this](bool loaded) {
        state_ = loaded ? PageRequestState::kContinue : PageRequestState::kDone;
    };
    // Either branch can bring the request back here through kContinue, so the search passes
    // through as many scripts as it takes to find a page. Only the switch to a next script resets
    // colour and overlays.
    if (isCallSpan(finder.current)) {
        waitForCalledScript(*finder.current, 0, switched);
    } else {
        waitForNextScript([switched](bool loaded) {
            if (loaded) {
                Kag::resetColorAndOverlays(true, false);
            }
            switched(loaded);
        });
    }
    return false;
}

namespace Kag {

// Lands on the first text of the previous page or the say before it. The request is made shared
// because the jump callbacks rely on weak_from_this.
void requestPrevPage()
{
    setJumpRequest(std::make_shared<ToPrevPageFirstInputOrSayRequest>());
}

void requestNextPage()
{
    setJumpRequest(std::make_shared<ToNextPageRequest>());
}

void resetModesAfterScriptSwitch()
{
    // The light reset of a context switch without its window and colour parts.
    resetColorAndOverlays(false, true);
}

} // namespace Kag
} // namespace mirel::app::krkrz
