#pragma once
// The story menu's status icon and day-title nodes, as far as the story play
// controller and the date title use them.
//
// Stand-in: the story menu of the system menus plugs in here. Until it
// exists a story menu keeps the icon it shows and writes every call it
// receives, one line each, into a list that tests and tools read; its hover
// bytes are plain fields. Its two views are real: the story's targets are
// shown in the layout's view nodes.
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

    // The day-title nodes, recorded with their arguments:
    // "clearDayTitle", "resetDateWindow <kind>", "showDayTitle <day> <text>",
    // "setDayTitleLine <day> <text> <speed>", "fadeBlack <progress> <front 0|1>".
    void clearDayTitle();
    void resetDateWindow(std::int32_t kind);
    void showDayTitle(std::int32_t day, const std::string& text);
    void setDayTitleLine(std::int32_t day, const std::string& text, float speed);
    void fadeBlack(float progress, bool front);

    // The icon's animation step; the icon animation plugs in with the menu.
    void updateStatusIcon(float dt);

    // The first "image_view" node of the layout and the "font_view" node
    // named "story2_h", in layout pixels; all zero without the layout or
    // the node.
    ViewRect getImageViewRect() const;
    ViewRect getFontViewPosition() const;
    // Shows the story's game target in every "image_view" node: `width` by
    // `height` pixels of a `textureWidth` by `textureHeight` texture.
    void setImageViewTexture(std::uint32_t texture, std::int32_t width, std::int32_t height,
                             std::int32_t textureWidth, std::int32_t textureHeight);
    // Shows the text target in every "font_view" node, the same four sizes
    // handed to the node as they are. The root's story-text-shown and
    // text-window-uncovered flags, which hide the text while a menu covers
    // it, plug in with the system menus; until then the text always shows.
    void setFontViewTexture(std::uint32_t texture, std::int32_t width, std::int32_t height,
                            std::int32_t textureWidth, std::int32_t textureHeight);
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

    std::int32_t icon_ = kNoIcon;
    bool iconsLocked_ = false;
    std::vector<std::string> calls_;
    std::string debugText_;
    bool debugVisible_ = false;
};

} // namespace mirel::app::menu
