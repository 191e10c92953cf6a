#pragma once
// The title screen ("title"): the logo, the press prompt "menu_0", the main
// menu of the pattern the reader's progress selects ("menu_1" … "menu_7"
// with their focus nodes "menu_N_1"), the opening movie that plays when the
// reader stays idle at the prompt, and the exit question. The title
// sub-frame drives it once a frame, reads its result bits and opens the
// chosen screen itself; the menu never leaves the title scene.
//
// Units: MenuTitle.cpp (set-up, pattern, buttons, animations, focus) |
// MenuTitle_update.cpp (the per-frame steps, the state machine, the idle
// movie).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/menu/MenuBase.h"
#include "game/app/menu/TitlePattern.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiElement.h"

namespace dravel::fw::input {
class Input;
}
namespace dravel::fw::view {
class View;
}

namespace mirel::app::menu {

class MenuTitle : public MenuBase, public tvn::gui::IGuiButtonBehavior, public tvn::gui::IGuiAnimationBehavior {
public:
    // Result bits: a title button's decide animation ended, then one per
    // choice.
    static constexpr std::uint32_t kDecideAnimated = 1;
    static constexpr std::uint32_t kScenario = 2;
    static constexpr std::uint32_t kContinue = 4;
    static constexpr std::uint32_t kLoadGame = 8;
    static constexpr std::uint32_t kGallery = 16;
    static constexpr std::uint32_t kConfig = 32;
    static constexpr std::uint32_t kLastEpisode = 64;
    static constexpr std::uint32_t kExit = 128;

    // States; each waits for what its name says.
    enum State : std::int32_t {
        kLogoIn = 0,
        kPromptIn = 1,
        kPrompt = 2,
        kTitleStart = 3,
        kMenuIn = 4,
        kMenuShown = 5,
        kMainMenu = 6,
        kMenuOut = 7,
        kMovieIn = 8,
        kMoviePlaying = 9,
        kMovieOut = 10,
        kExitQuestion = 11,
    };

    // The last episode's story start: route 4, the sixth epilogue.
    static constexpr std::int32_t kLastEpisodeRoute = 4;
    static constexpr std::int32_t kLastEpisodeIndex = 5;
    // Frames a key found while Escape is held keeps the prompt shut.
    static constexpr std::int32_t kEscapeHoldFrames = 3;
    // A key during the idle movie fades it out over this.
    static constexpr float kMovieFadeSeconds = 0.25f;

    MenuTitle() : MenuBase("title") {}
    ~MenuTitle() override;

    void onSetup() override;
    void onTerm() override;
    void setLocalizedTextures(bool on) override;
    // A back (kInputBack) or decide (kInputDecide) release within the
    // input guard sets its flag and is taken; any other release (kInputAny)
    // counts as any key and is not taken.
    bool onInputEnd(std::int32_t count, std::int32_t kind) override;

    // One frame (MenuTitle_update.cpp).
    void update(float dt);
    // Back from the load, gallery or configuration screen: the main menu of
    // the pattern chosen again. The sub-frame enables input and forces
    // state kMainMenu after it.
    void enterMainMenu();
    // "menu_%d_1".
    static std::string makeMenuNodeName(std::int32_t n);
    // A screen opens over the title: the logo plays "inmenu_start" and the
    // pattern's menu node hides over "out_start".
    void hideMainMenu();
    // Straight to the idle main menu without the prompt (a replayed scene's
    // return, the debug start page): the prompt hidden at once, input off.
    void skipToMainMenu();

    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonClicked(tvn::gui::GuiNode* button, const orlet::OlQID& param);
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}
    // The title view's focus moved from `from` to `to`.
    void onFocusChanged(tvn::gui::IGuiElement* from, tvn::gui::IGuiElement* to);

    // --- read and set by the title sub-frame ----------------------------------
    std::uint32_t resultBits = 0;
    // The exit question was answered yes.
    bool exitConfirmed = false;
    std::int32_t state() const { return state_; }
    // The sub-frame takes the title as idle in its main menu.
    void forceMainMenu() { state_ = kMainMenu; }
    void clearBack() { backFlag_ = false; }
    void setInputEnabled(bool enabled);
    bool isInputEnabled() const { return inputEnabled_; }

    // --- what the tests read -----------------------------------------------------
    std::int32_t pattern() const { return pattern_.number; }
    const std::vector<std::int32_t>& availableMovies() const { return movies_; }
    std::int32_t movieCounter() const { return movieCounter_; }
    float movieWaitTime() const { return movieWaitTime_; }
    const std::string& focusedName() const { return focusedName_; }
    std::int32_t escapeHoldFrames() const { return escapeHold_; }

private:
    // Set-up (MenuTitle.cpp).
    void resetFields();
    void setupPattern();
    void fillAvailableMovies();
    void installViewHandlers();
    void focusDefaultButton();
    void focusButton(const char* name);
    void setViewBlocked(bool blocked) { viewBlocked_ = blocked; }
    tvn::gui::GuiNode* patternNode(bool focusNode) const;
    // Shows `name` and plays its label, or hides it: with the label when it
    // has one, else at once.
    void showWith(const char* name, const char* label);
    void hideWith(const char* name, const char* label);
    void playOnLogo(const char* label);
    void acceptPrompt();

    // Per frame (MenuTitle_update.cpp).
    bool anyKeyFound(const dravel::fw::input::Input* input) const;
    void stopMovieOnKey(bool anyKey);
    void stepState(float dt, bool anyKey, bool pointerActive);
    void stepPrompt(float dt, bool anyKey, bool pointerActive);
    void startIdleMovie();
    void endIdleMovie();
    void answerExitQuestion();

    std::int32_t state_ = kLogoIn;
    TitlePattern pattern_;
    bool saveData_ = false;
    // The four one-frame flags, cleared at the end of every update.
    bool anyInputFlag_ = false;
    bool decideFlag_ = false;
    bool backFlag_ = false;
    bool stepDone_ = false;
    bool backRequested_ = false;
    bool exitRequest_ = false;
    tvn::gui::GuiNode* logo_ = nullptr;
    std::int32_t movieCounter_ = 0;
    float idleTime_ = 0.0f;
    bool movieStep_ = false;
    float movieWaitTime_ = 0.0f;
    std::vector<std::int32_t> movies_;
    std::int32_t escapeHold_ = 0;
    std::int32_t exitDialogId_ = 0;
    std::string focusedName_;
    bool inputEnabled_ = false;
    bool viewBlocked_ = false;
    bool behaviorsOn_ = false;
    std::shared_ptr<dravel::fw::view::View> view_;
};

} // namespace mirel::app::menu
