#pragma once
// How the story is being played: normally, in auto play at one of three
// speeds, in fast mode, in rewind mode, or paused while a menu covers it.
// Every change of mode goes through this one object so that the scenario
// runtime's flags (auto play, the scenario's fast flag, the rewind flag), the
// play speed of the voice and sound-effect categories and the story menu's
// status icon change together. It also owns the date title and drives it
// every frame at a speed that follows the mode.
//
// Main thread only. Operations that need the running scenario leave it alone
// while none runs.
//
// Units: StoryPlayController.cpp (instance, update, sound speed, icons, date
// title) | StoryPlayController_modes.cpp (the mode operations).
#include <array>
#include <cstdint>

#include "game/app/frame/story/DateTitleController.h"

namespace mirel::app::menu {
class StoryOverlay;
}

namespace mirel::app::frame::story {

class StoryPlayController {
public:
    enum Mode : std::int32_t { NORMAL = 0, AUTO = 1, FAST = 2, REWIND = 3, PAUSED = 4 };

    // Status icon kinds of the story menu; auto play shows kIconAuto + its
    // speed index.
    static constexpr std::int32_t kIconFast = 0;
    static constexpr std::int32_t kIconRewind = 1;
    static constexpr std::int32_t kIconAuto = 2;
    static constexpr std::int32_t kIconAutoStopped = 5;
    static constexpr float kAutoStoppedIconSeconds = 1.5f;

    // The voice and sound-effect speed of each auto speed index.
    static constexpr std::array<float, 3> autoSpeedTable{1.0f, 1.3f, 2.0f};
    // The speed of an index; 1.0 outside the table.
    static float autoSpeed(std::int32_t index);
    static bool isSpeedIndex(std::int32_t index)
    {
        return index >= 0 && index < static_cast<std::int32_t>(autoSpeedTable.size());
    }

    // Makes the instance unless one exists.
    static void createInstance();
    // Resets the sound speed to 1.0 when the speed index is 1 or 2 (even
    // outside auto play), then frees the instance. Nothing when none exists.
    static void destroyInstance();
    // Null between story visits.
    static StoryPlayController* instance();

    StoryPlayController(const StoryPlayController&) = delete;
    StoryPlayController& operator=(const StoryPlayController&) = delete;

    // Every story frame: the date title's speed, the fast flag held in FAST,
    // the date title's step, the message window kept shown in AUTO.
    void update(float dt);

    // Switches auto play on, takes `index` and its sound speed and shows its
    // icon. The mode is the caller's to set (see setMode).
    void startAutoPlay(std::int32_t index);
    // Switches auto play off, sound speed 1.0, icon 5 for 1.5 s. The mode
    // stays as it is.
    void stopAutoPlay();
    // Fast mode on or off, while enabled, not paused and with a scenario.
    // Turning it on is refused on an unread line while "autotextskip" is on;
    // otherwise it stops every voice and sound effect first.
    void setFastMode(bool on);
    // Enters (on) or leaves the temporary mode FAST or REWIND; leaving gives
    // back the mode it interrupted, auto play restarted.
    void setSuspended(bool on, std::int32_t mode);
    // Ends the current mode (FAST and REWIND only while enabled); in PAUSED
    // the mode paused is ended.
    void stopPlayMode();
    // Suspends the effect of AUTO, FAST or REWIND; the icon stays.
    void pause();
    // Stops the play mode first when disabled; then restores a paused mode.
    void resume();
    // Shows the icon of the current (or paused) mode; false hides it.
    void refreshStatusIcon(bool show);

    // Stores the current sound speed and gives it to the voice and
    // sound-effect categories when "soundflag" has bit value 4, else 1.0.
    static void applySoundSpeed(float speed);
    // The current sound speed, kept for sounds started later.
    static float soundSpeed();

    // Asks a waiting or showing date title to finish; always clears the
    // date-title-pending byte.
    void skipDateTitle();
    // Holds a waiting or showing date title; true when it did. The caller
    // clears the hold when its menu closes.
    bool holdDateTitle();
    DateTitleController& dateTitle() { return dateTitle_; }

    // Callers start and end auto play by writing the mode themselves: from
    // NORMAL, resume mode 0, mode AUTO, then startAutoPlay; to end it, mode
    // NORMAL, then stopAutoPlay.
    std::int32_t mode() const { return mode_; }
    void setMode(std::int32_t mode) { mode_ = mode; }
    std::int32_t resumeMode() const { return resumeMode_; }
    void setResumeMode(std::int32_t mode) { resumeMode_ = mode; }
    std::int32_t pausedMode() const { return pausedMode_; }
    std::int32_t speedIndex() const { return speedIndex_; }
    // The story frame clears it while it starts and the movie tag while a
    // movie plays.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // The story menu of the icons and the date title; may be null.
    menu::StoryOverlay* menuStory() const { return menuStory_; }
    void setMenuStory(menu::StoryOverlay* menu);

private:
    StoryPlayController() = default;
    ~StoryPlayController() = default;

    // Hides the shown icon: the menu's control node plays "out_start".
    void hideStatusIcon();
    void showStatusIcon(std::int32_t kind);
    // The date title's speed factor for the current mode.
    float titleSpeed() const;

    menu::StoryOverlay* menuStory_ = nullptr;
    std::int32_t mode_ = NORMAL;
    std::int32_t resumeMode_ = NORMAL;
    std::int32_t pausedMode_ = NORMAL;
    std::int32_t speedIndex_ = 0;
    DateTitleController dateTitle_;
    bool enabled_ = true;
};

} // namespace mirel::app::frame::story
