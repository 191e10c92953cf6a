#pragma once
// What the story's play and date-title controllers ask of the overlay over
// the running story (MenuStory): its play-mode icon and its day titles.
#include <cstdint>
#include <string>

namespace mirel::app::menu {

class StoryOverlay {
public:
    // Icon kinds are 0 to kLastIcon.
    static constexpr std::int32_t kNoIcon = -1;
    static constexpr std::int32_t kLastIcon = 5;
    // Date-window modes: the date windows of a day, the title cards of an
    // interlude, and the second table of title cards.
    static constexpr std::int32_t kDateWindows = 0;
    static constexpr std::int32_t kTitleCards = 1;
    static constexpr std::int32_t kTitleCards2 = 2;

    // Shows icon `kind`, hidden again after `seconds` when `autoHide`.
    virtual void showStatusIcon(std::int32_t kind, bool autoHide, float seconds) = 0;
    // Hides the shown icon with its closing animation.
    virtual void hideStatusIcon() = 0;
    // The kind shown, or kNoIcon.
    virtual std::int32_t statusIcon() const = 0;

    // Hides every window and card and the nodes listed under "dt" and "line".
    virtual void clearDayTitle() = 0;
    // Hides every window and card, clears both curtains and keeps the mode
    // for the next showDayTitle.
    virtual void resetDateWindow(std::int32_t mode) = 0;
    // Mode 0: `name` is a date, "MMDD"; modes 1 and 2 an interlude card.
    virtual void showDayTitle(std::int32_t route, const std::string& name) = 0;
    // The animation speed of the route's day-title node and the shown line
    // nodes, so that a title plays along with fast play.
    virtual void setDayTitleSpeed(std::int32_t route, const std::string& text, float speed) = 0;
    // The opacity (0 to 1) of the shown front or back curtains.
    virtual void fadeBlack(float level, bool front) = 0;

protected:
    ~StoryOverlay() = default;
};

} // namespace mirel::app::menu
