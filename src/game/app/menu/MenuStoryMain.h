#pragma once
// The main menu the reader opens over the story ("storymenu"): eight
// buttons stacked in one column (save, load, flowchart, companion
// encyclopedia, weapons, configuration, key guide, back to title), some
// hidden or disabled by progress and play mode. The story sub-frame reads
// its choice bits and close request and opens the chosen screen itself.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/menu/MenuBase.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace dravel::fw::view {
class View;
}

namespace mirel::app::menu {

class MenuStoryMain : public MenuBase, public tvn::gui::IGuiButtonBehavior, public tvn::gui::IGuiAnimationBehavior {
public:
    // Choice bits: a button's decide animation ended, then one per button.
    static constexpr std::uint32_t kChoiceAnimated = 1;
    static constexpr std::uint32_t kChoiceSave = 2;
    static constexpr std::uint32_t kChoiceLoad = 4;
    static constexpr std::uint32_t kChoiceFlowchart = 8;
    static constexpr std::uint32_t kChoiceTalvek = 16;
    static constexpr std::uint32_t kChoiceWeapon = 32;
    static constexpr std::uint32_t kChoiceConfig = 64;
    static constexpr std::uint32_t kChoiceKeyGuide = 128;
    static constexpr std::uint32_t kChoiceTitle = 256;
    static constexpr std::size_t kButtonCount = 8;

    MenuStoryMain() : MenuBase("storymenu") {}
    ~MenuStoryMain() override;

    // Hides the focus marks and keeps each button's design position.
    void onLoaded() override;
    // Stacks and shows the buttons by progress and play mode, sets the
    // focus and takes input (see the source for the order).
    void onSetup() override;
    void onTerm() override;
    // The buttons' three textures each and "menu_title_1" to "menu_title_4".
    void setLocalizedTextures(bool on) override;

    // A button's action parameter: a choice, or "to_back" (close).
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonClicked(tvn::gui::GuiNode* button, const orlet::OlQID& param);
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}

    // The story sub-frame's back input: kind kInputBack with a count above 0
    // within the input guard and no game dialog open asks to close (one
    // cancel sound); true when taken.
    bool onBackInput(std::int32_t count, std::int32_t kind);
    // Hides the selected button's "select" mark and forgets it.
    void clearSelect();
    // Enables "btn_load" while a save (or the auto-save) can be loaded.
    void updateLoadButton();
    // Focuses the named button, or "btn_config" for any other name.
    void focusButton(const std::string& name);
    // A screen opened from this menu has closed: the button that opened it
    // (the function menu's kind, 0 save to 6 key guide) takes the focus, its
    // mark shown, without the focus sound.
    void focusOpener(std::int32_t kind);
    // A screen opened from this menu has finished opening.
    void onSubMenuOpened();
    // The layout takes input, or not (kept for a layout bound later).
    void setInputEnabled(bool enabled);
    bool isInputEnabled() const { return inputEnabled_; }

    // The companion encyclopedia button shows.
    static bool isTalvekMenuAvailable();
    // The buttons' design positions, in table order (8 on a full layout).
    const std::vector<std::array<std::int32_t, 2>>& menuPositions() const { return menuposlist_; }

    // Read and written by the story sub-frame: the choice bits, the input
    // timer (seconds since the input began, clamped to 0.4), the choice-made
    // byte (cleared every frame), whether a screen opened from the menu is
    // up, and whether the story is being left from the menu.
    std::uint32_t buttonBits = 0;
    float guardTime = 0.0f;
    bool oneShot = false;
    bool functionMenuOpen = false;
    bool leaving = false;

private:
    void installViewHandlers();
    // No choice, close request, input time or selection; not leaving.
    void resetChoice();
    void setButtonUsable(tvn::gui::GuiNode* button, bool usable);

    std::vector<std::array<std::int32_t, 2>> menuposlist_;
    std::shared_ptr<dravel::fw::view::View> view_;
    tvn::gui::GuiNode* selected_ = nullptr;
    bool silentFocus_ = false;
    bool behaviorsOn_ = false;
    bool inputEnabled_ = true;
};

} // namespace mirel::app::menu
