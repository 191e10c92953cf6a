#pragma once
// The layout over the running story ("story"): the two views the scenario's
// game picture and text window are drawn into, the play-mode icons, the date
// windows, day titles and title cards with their black curtains, a hint
// bubble and a debug line. It holds no story logic: the story sub-frame and
// its play and date-title controllers call its operations.
//
// Units: MenuStory.cpp (set-up, icons, views, hint, hover) |
// MenuStory_dayTitle.cpp (date windows, title cards, curtains).
#include <array>
#include <cstdint>
#include <string>

#include "game/app/menu/MenuBase.h"
#include "game/app/menu/StoryOverlay.h"
#include "orlet/OlQID.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace mirel::app::menu {

class MenuStory : public MenuBase, public StoryOverlay, public tvn::gui::IGuiButtonBehavior {
public:
    // A view node's place and size in layout pixels.
    struct ViewRect {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
    };

    MenuStory() : MenuBase("story") {}
    ~MenuStory() override;

    // UI sounds muted meanwhile: the portrait screen's story-text flag, the
    // button behaviour, "menu_title" shown, the six icon sets labelled
    // "m_atspd_4" to "m_atspd_9" and hidden, "control" hidden.
    void onSetup() override;

    // --- StoryOverlay ---------------------------------------------------------
    // Ignored without the icon nodes or for a kind above kLastIcon.
    void showStatusIcon(std::int32_t kind, bool autoHide, float seconds) override;
    void hideStatusIcon() override;
    std::int32_t statusIcon() const override { return iconKind_; }
    void clearDayTitle() override;
    void resetDateWindow(std::int32_t mode) override;
    void showDayTitle(std::int32_t route, const std::string& name) override;
    void setDayTitleSpeed(std::int32_t route, const std::string& text, float speed) override;
    void fadeBlack(float level, bool front) override;

    // The auto-hide clock of the shown icon.
    void updateStatusIcon(float dt);
    // No "grp_control" at set-up: the icon operations do nothing.
    bool iconsMissing() const { return iconsMissing_; }
    // Shows the one window or card of that name; the empty name hides all.
    void selectDateWindow(const std::string& name);

    // The first "image_view" node's edges; false without a layout or node.
    bool getImageViewRect(ViewRect& rect) const;
    // The size of the first "font_view" node named `id`; 0, 0 when none.
    void getFontViewSize(const orlet::OlQID& id, std::int32_t& width, std::int32_t& height) const;
    // Binds the story's game picture to every "image_view" node: `width` by
    // `height` pixels of a `textureWidth` by `textureHeight` texture.
    void setImageViewTexture(std::uint32_t texture, std::int32_t width, std::int32_t height, std::int32_t textureWidth,
                             std::int32_t textureHeight);
    // Binds the text window to every "font_view" node (the four sizes as
    // given) while the root's story-text-shown and text-window-uncovered
    // flags are both set; otherwise clears them.
    void setFontViewTexture(std::uint32_t texture, std::int32_t width, std::int32_t height, std::int32_t textureWidth,
                            std::int32_t textureHeight);
    // Shows "hint" at (x, y) with the text in each of its "text" nodes.
    void showHint(const std::string& text, float x, float y);
    // Shows or hides "debug"; a text goes to its first "debugtext" node.
    void setDebugText(bool show, const std::string& text);

    // Pointer hover over the buttons: "btn_under" sets both flags (and
    // leaving it clears them), "input_story" ends the hover in progress.
    void onButtonIn(tvn::gui::IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;
    void onButtonOut(tvn::gui::IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;
    void onButtonIn(const orlet::OlQID& button);
    void onButtonOut(const orlet::OlQID& button);
    // The frame turns the pointer handlers off and on.
    void setButtonsOff(bool off) { buttonsOff_ = off; }
    // [0] the pointer is on "btn_under", [1] a hover is in progress; the
    // story frame reads and also writes them.
    std::array<bool, 2> hover{};

private:
    void resetIconState();
    void hideControl();
    // MenuStory_dayTitle.cpp.
    void showDateWindow(std::int32_t route, const std::string& name);
    void showTitleCard(std::int32_t route, const std::string& name);

    std::array<tvn::gui::GuiNode*, 6> iconSets_{};
    std::int32_t iconKind_ = kNoIcon;
    bool autoHide_ = false;
    float autoHideSeconds_ = 0.0f;
    float autoHideElapsed_ = 0.0f;
    bool iconsMissing_ = false;
    bool buttonsOff_ = false;
    std::int32_t dateWindowMode_ = kDateWindows;
};

} // namespace mirel::app::menu
