#pragma once
// The story menu's status icon and day-title nodes, as far as the story play
// controller and the date title use them.
//
// Stand-in: the story menu of the system menus plugs in here. Until it
// exists a story menu keeps the icon it shows and writes every call it
// receives, one line each, into a list that tests and tools read.
#include <cstdint>
#include <string>
#include <vector>

namespace mirel::app::menu {

class MenuStory {
public:
    // Icon kinds are 0 to kLastIcon.
    static constexpr std::int32_t kNoIcon = -1;
    static constexpr std::int32_t kLastIcon = 5;

    // Shows icon `kind`, hidden again after `seconds` when `autoHide`;
    // ignored while the icons are locked. Recorded as
    // "showStatusIcon <kind> <autoHide 0|1> <seconds>".
    void showStatusIcon(std::int32_t kind, bool autoHide, float seconds);
    // Forgets the shown icon ("hideStatusIcon").
    void hideStatusIcon();
    std::int32_t statusIcon() const { return icon_; }
    bool iconsLocked() const { return iconsLocked_; }
    void setIconsLocked(bool on) { iconsLocked_ = on; }
    // Plays the animation `label` of the overlay's node `node`
    // ("<node> <label>", for example "control out_start").
    void playNodeAnimation(const std::string& node, const std::string& label);

    // The day-title nodes, recorded with their arguments:
    // "clearDayTitle", "resetDateWindow <kind>", "showDayTitle <day> <text>",
    // "setDayTitleLine <day> <text> <speed>", "fadeBlack <progress> <front 0|1>".
    void clearDayTitle();
    void resetDateWindow(std::int32_t kind);
    void showDayTitle(std::int32_t day, const std::string& text);
    void setDayTitleLine(std::int32_t day, const std::string& text, float speed);
    void fadeBlack(float progress, bool front);

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    void record(std::string line);

    std::int32_t icon_ = kNoIcon;
    bool iconsLocked_ = false;
    std::vector<std::string> calls_;
};

} // namespace mirel::app::menu
