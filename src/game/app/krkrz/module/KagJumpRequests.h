#pragma once
// Jump requests: moves of the scenario position outside the normal flow of
// the timeline, to a line of the current script, back to the previous page
// or on to the next page. The `Kag` module keeps one pending request; the
// scenario's timeline step drives it every frame (KagScenario_play.cpp). A
// request may take several frames: it may load a called, previous or next
// script first and go on searching there.
#include <cstdint>
#include <functional>
#include <memory>

#include "dravel/fw/timeline/TlSpanContainer.h"

namespace mirel::app::krkrz {

class KagScenario;
class ScenarioSpan;

class JumpRequest : public std::enable_shared_from_this<JumpRequest> {
public:
    // Set once the request has finished; a new request may replace it.
    static constexpr std::uint8_t kFinished = 1;
    // The jump reset the whole stage: the step restores the play mode and
    // stops the voices and sound effects when it finishes the request.
    static constexpr std::uint8_t kStageReset = 2;
    // A switch to the next script is under way: the step keeps running the
    // request past the end of the script.
    static constexpr std::uint8_t kNextScriptSwitch = 4;

    using Callback = std::function<void(bool)>;
    // Runs before every execute until it reports true.
    using PreStep = std::function<bool(KagScenario*, std::int32_t*)>;
    // Polled by the step after each span until it reports true.
    using WaitStep = std::function<bool()>;

    JumpRequest() = default;
    JumpRequest(const JumpRequest&) = delete;
    JumpRequest& operator=(const JumpRequest&) = delete;
    virtual ~JumpRequest() = default;

    // True when the request is done. `elapsed` is the current span's elapsed
    // time, which a jump sets to 0. This base runs the pre-step and reports
    // whether it let the request go on.
    virtual bool execute(KagScenario& scenario, std::int32_t& elapsed);

    // The waits for another script; each installs a wait step whose load
    // result decides the pre-step, which calls `callback` with true once a
    // started load has finished and with false when no load was started.
    // The script of a "call" span (start line -2 backwards, 0 forwards).
    void waitForCalledScript(const ScenarioSpan& call, std::int32_t startLine, Callback callback);
    // The previous or next script of the flow log (or of a return point).
    void waitForPreviousScript(Callback callback);
    void waitForNextScript(Callback callback);

    std::uint8_t flags = 0;
    // The scenario the request belongs to; null: the running one.
    std::shared_ptr<KagScenario> owner;
    // Declared in reverse order of destruction: the wait step goes first,
    // then the pre-step, then the completion callback.
    Callback onFinished;
    PreStep preStep;
    WaitStep waitStep;
};

// A jump to the first span whose line is exactly the target line.
class ToLineRequest : public JumpRequest {
public:
    explicit ToLineRequest(std::int32_t line) : line_(line) {}
    bool execute(KagScenario& scenario, std::int32_t& elapsed) override;
    std::int32_t line() const { return line_; }
    std::uint8_t state() const { return state_; }

private:
    enum State : std::uint8_t { kStart, kJumping, kDone };
    std::uint8_t state_ = kStart;
    std::int32_t line_;
};

// The walk of a page search: where it started and where it stands.
struct ScenarioSpanFinder {
    using Finder = bool (*)(ScenarioSpanFinder& finder, bool acceptLineZero);

    ScenarioSpan* start = nullptr;
    ScenarioSpan* current = nullptr;

    // The last input of the previous page (reverse play).
    static bool findPrevPageLastInput(ScenarioSpanFinder& finder, bool acceptLineZero);
    // The first text of the previous page, or the "say" right before it.
    static bool findPrevPageFirstInputOrSay(ScenarioSpanFinder& finder, bool acceptLineZero);
    // The first text of the next page, or the "say" right before it.
    static bool findNextPage(ScenarioSpanFinder& finder, bool acceptLineZero);
};

// States of the page requests.
enum class PageRequestState : std::uint8_t { kStart, kContinue, kWaiting, kDone };

class ToPrevPageRequestBase : public JumpRequest {
public:
    bool execute(KagScenario& scenario, std::int32_t& elapsed) override;
    PageRequestState state() const { return state_; }

protected:
    explicit ToPrevPageRequestBase(ScenarioSpanFinder::Finder finder) : finder_(finder) {}

private:
    bool start(KagScenario& scenario, std::int32_t& elapsed);
    bool continueInLoadedScript(KagScenario& scenario, std::int32_t& elapsed);
    // The search failed at `reached`: the called script or the previous one
    // is loaded; `switched` runs when a load of the previous script finished.
    void waitForEarlierScript(ScenarioSpan* reached, std::function<void()> switched);
    // No earlier script: the first span of the script with a full reset.
    void jumpToScriptStart(KagScenario& scenario);

    ScenarioSpanFinder::Finder finder_;
    // The shared state of the span the request started at; the jump keeps it.
    std::shared_ptr<const dravel::fw::timeline::TlStateList> startSpanData_;
    PageRequestState state_ = PageRequestState::kStart;
    // The elapsed time of the execute under way, for a jump its callbacks make.
    std::int32_t* elapsed_ = nullptr;
};

class ToPrevPageFirstInputOrSayRequest : public ToPrevPageRequestBase {
public:
    ToPrevPageFirstInputOrSayRequest() : ToPrevPageRequestBase(&ScenarioSpanFinder::findPrevPageFirstInputOrSay) {}
};

class ToPrevPageLastInputRequest : public ToPrevPageRequestBase {
public:
    ToPrevPageLastInputRequest() : ToPrevPageRequestBase(&ScenarioSpanFinder::findPrevPageLastInput) {}
};

class ToNextPageRequest : public JumpRequest {
public:
    bool execute(KagScenario& scenario, std::int32_t& elapsed) override;
    PageRequestState state() const { return state_; }

private:
    bool start(KagScenario& scenario, std::int32_t& elapsed);
    bool continueInLoadedScript(KagScenario& scenario, std::int32_t& elapsed);
    bool atScriptEnd(KagScenario& scenario, std::int32_t& elapsed);

    std::shared_ptr<const dravel::fw::timeline::TlStateList> startSpanData_;
    PageRequestState state_ = PageRequestState::kStart;
};

namespace Kag {

// The reader's page navigation: set pending through `setJumpRequest`.
void requestPrevPage();
void requestNextPage();
// The reset after a switch of script: the stage modes, the frame-buffer,
// display and blend modes, the "superpose" layers and the loading layer.
void resetModesAfterScriptSwitch();

} // namespace Kag
} // namespace mirel::app::krkrz
