#pragma once
// The full-screen title between the story's days and parts: the date title
// of a new day and the interlude titles (opening, interlude, interlude end,
// epilogue). A tag asks for one; the controller waits half a second, fades
// it in, holds it for a time from the UICONST table and fades it out while
// the story menu draws the nodes. The play controller embeds it, sets its
// speed from the play mode and updates it every frame. Main thread only.
#include <cstdint>
#include <string>

namespace mirel::app::menu {
class StoryOverlay;
}

namespace mirel::app::frame::story {

class DateTitleController {
public:
    // Kinds of title.
    static constexpr std::int32_t kDateTitle = 0;
    static constexpr std::int32_t kInterlude = 1;
    // States.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kWaiting = 1;
    static constexpr std::int32_t kShowing = 2;
    // Phases while showing; the scenario wait follows the hold of the
    // epilogue interludes only.
    static constexpr std::int32_t kFadeIn = 0;
    static constexpr std::int32_t kHold = 1;
    static constexpr std::int32_t kFadeOut = 2;
    static constexpr std::int32_t kWaitScenario = 3;

    // Starts a title of kind 0 or 1 (other kinds are ignored). The tags pass
    // their route index as `day` (-1 for none). While one is waiting or
    // showing, logs "cannot show date title" (or "interlude") and changes
    // nothing.
    void show(std::int32_t kind, std::int32_t day, const std::string& text);
    // One frame of `dt` seconds: the start wait, fade in and hold run at
    // dt x speed, the fade out in real time.
    void update(float dt);
    // Ends the title's nodes and clears the running scenario's date-title
    // wait; the caller resets the state.
    void finish();
    // Changes the time factor; a change in the hold re-times the title line.
    void setSpeed(float factor);
    float speed() const { return speed_; }

    // Ends a waiting or showing title at the next update; false when none.
    bool requestSkip();
    // Freezes a waiting or showing title (a skip still ends it); false when
    // none. The story clears the hold itself with setHold when its menu
    // closes.
    bool requestHold();
    void setHold(bool on) { hold_ = on; }
    bool hold() const { return hold_; }
    bool skipRequested() const { return skipRequest_; }

    // The story menu that draws the title; null until the story has one.
    void setMenu(menu::StoryOverlay* menu) { menustoryPtr_ = menu; }

    bool isShowing() const { return state_ == kWaiting || state_ == kShowing; }
    std::int32_t state() const { return state_; }
    std::int32_t phase() const { return phase_; }
    std::int32_t kind() const { return kind_; }
    std::int32_t day() const { return day_; }
    const std::string& text() const { return text_; }
    // Chosen when the start wait ends.
    float holdTime() const { return holdTime_; }

private:
    // Hold seconds of the current title: its UICONST row, else the default.
    float chooseHoldTime() const;
    bool isEpilogueInterlude() const;
    void clearDayTitle();
    void fadeBlack(float progress, bool front);
    void updateShowing(float dt, float scaled);

    menu::StoryOverlay* menustoryPtr_ = nullptr;
    bool skipRequest_ = false;
    bool hold_ = false;
    std::int32_t kind_ = kDateTitle;
    std::int32_t day_ = -1;
    std::string text_;
    std::int32_t state_ = kIdle;
    std::int32_t phase_ = kFadeIn;
    bool started_ = false;
    float elapsed_ = 0.0f;
    float holdTime_ = 0.0f;
    float fade_ = 0.0f;
    float speed_ = 1.0f;
};

} // namespace mirel::app::frame::story
