#pragma once
// The story menu's status icon and day-title nodes, as far as the story play
// controller and the date title use them.
//
// Stand-in: the story menu of the system menus plugs in here. Until it
// exists a story menu keeps the icon it shows and its hover bytes are plain
// fields. Its two views and its day titles are real: the story's targets are
// shown in the layout's view nodes, and the date windows, title cards and
// black curtains of the layout are shown, filled and faded. Every icon and
// day-title call is also written, one line each, into a list that tests and
// tools read.
//
// Units: KagMenuStoryStandIn.cpp (icon, views, call list) |
// KagMenuStoryStandIn_dayTitle.cpp (date windows, title cards, curtains).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/menu/MenuBase.h"

namespace mirel::app::menu {

class MenuStory : public MenuBase {
public:
    // Icon kinds are 0 to kLastIcon.
    static constexpr std::int32_t kNoIcon = -1;
    static constexpr std::int32_t kLastIcon = 5;

    // A view node's place and size in layout pixels.
    struct ViewRect {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    MenuStory() : MenuBase("story") {}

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

    // Date-window modes: the date windows of a day, the title cards of an
    // interlude, and the second table of title cards.
    static constexpr std::int32_t kDateWindows = 0;
    static constexpr std::int32_t kTitleCards = 1;
    static constexpr std::int32_t kTitleCards2 = 2;

    // The day-title nodes, recorded with their arguments:
    // "clearDayTitle", "resetDateWindow <mode>", "showDayTitle <route> <text>",
    // "setDayTitleLine <route> <text> <speed>", "fadeBlack <progress> <front 0|1>".
    //
    // Hides every window and card and the nodes of the "dt" and "line" lists.
    void clearDayTitle();
    // Hides every window and card, makes both curtains clear and keeps the
    // mode for the next showDayTitle.
    void resetDateWindow(std::int32_t mode);
    // Mode 0: `text` is a date, "MMDD", shown in its date window with the
    // route's title. Modes 1 and 2: `text` names an interlude card ("10-5",
    // "mirel", "12-14-out"...), shown with the route and its numbers.
    void showDayTitle(std::int32_t route, const std::string& text);
    // The animation speed of the route's day-title node and of the shown
    // line nodes, so that a title plays along with fast play.
    void setDayTitleLine(std::int32_t route, const std::string& text, float speed);
    // Sets the opacity of the shown "black_front" (front) or "black_back"
    // curtains; hiding a window hides the curtains inside it.
    void fadeBlack(float progress, bool front);
    // Shows the window or card of that name and hides the others; an empty
    // name hides them all.
    void selectDateWindow(const std::string& name);

    // The icon's animation step; the icon animation plugs in with the menu.
    void updateStatusIcon(float dt);

    // The first "image_view" node of the layout and the "font_view" node
    // named "story2_h", in layout pixels; all zero without the layout or
    // the node.
    ViewRect getImageViewRect() const;
    ViewRect getFontViewPosition() const;
    // Shows the story's game target in every "image_view" node: `width` by
    // `height` pixels of a `textureWidth` by `textureHeight` texture.
    void setImageViewTexture(std::uint32_t texture, std::int32_t width, std::int32_t height, std::int32_t textureWidth,
                             std::int32_t textureHeight);
    // Shows the text target in every "font_view" node, the same four sizes
    // handed to the node as they are. The root's story-text-shown and
    // text-window-uncovered flags, which hide the text while a menu covers
    // it, plug in with the system menus; until then the text always shows.
    void setFontViewTexture(std::uint32_t texture, std::int32_t width, std::int32_t height, std::int32_t textureWidth,
                            std::int32_t textureHeight);
    // Sets the text and shows the "debug" node; hideDebugText hides it.
    void setDebugText(const std::string& text)
    {
        debugText_ = text;
        debugVisible_ = true;
    }
    void hideDebugText() { debugVisible_ = false; }
    bool debugVisible() const { return debugVisible_; }
    const std::string& debugText() const { return debugText_; }

    // The hover bytes: [0] the pointer is on the bottom button area
    // ("btn_under"), [1] the window was hidden by that hover.
    std::array<bool, 2> hover{};

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    void record(std::string line);
    // A float as the recorded lines show it.
    static std::string recordedNumber(double value);

    // KagMenuStoryStandIn_dayTitle.cpp.
    void showDateWindow(std::int32_t route, const std::string& text);
    void showTitleCard(std::int32_t route, const std::string& text);

    std::int32_t icon_ = kNoIcon;
    std::int32_t dateWindowMode_ = kDateWindows;
    bool iconsLocked_ = false;
    std::vector<std::string> calls_;
    std::string debugText_;
    bool debugVisible_ = false;
};

} // namespace mirel::app::menu
