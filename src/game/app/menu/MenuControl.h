#pragma once
// The story's day timeline ("play"): the scenes of one day of the current
// play as a horizontal list of thumbnails with the focused scene's date,
// title, summary and route icon; the reader pages to the day before or
// after, and after a confirmation the owner jumps the story to the chosen
// scene. The owner (the story's panel) asks it to build and to close,
// steps it every frame and reads its step, chosen index and timeline.
//
// Sources: MenuControl.cpp (life cycle, the step machine, the question and
// paging), MenuControl_list.cpp (the day's list, its items, the focus and
// the thumbnail window).
#include <array>
#include <cstdint>
#include <memory>

#include "game/app/menu/MenuBase.h"
#include "game/app/menu/MenuTexInfo.h"
#include "game/app/timeline/TimelineManager.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiListComponent.h"

namespace mirel::app::menu {

class MenuControl : public MenuBase, public tvn::gui::IGuiButtonBehavior, public tvn::gui::IGuiListBehavior {
public:
    // Steps.
    static constexpr std::int32_t kStepIdle = 0;
    static constexpr std::int32_t kStepBuilt = 1;
    static constexpr std::int32_t kStepSetup = 2;
    static constexpr std::int32_t kStepShown = 3;
    static constexpr std::int32_t kStepClosing = 4;
    static constexpr std::int32_t kStepJumpChosen = 5;
    // One thumbnail per list position; later positions show none.
    static constexpr std::int32_t kTexInfoMax = 50;
    // Thumbnails loaded before and after the focused item.
    static constexpr std::int32_t kTexWindowReach = 10;
    // The focus timer set when another item is focused under the question.
    static constexpr float kPendingFocusSeconds = 0.08f;
    // UI sounds: decide, the focus move.
    static constexpr std::int32_t kSeDecide = 0;
    static constexpr std::int32_t kSeFocus = 14;

    MenuControl();
    ~MenuControl() override;

    void onLoaded() override;
    void onSetup() override;
    void onTerm() override;

    // The step machine; the owner calls it once a frame.
    void update(float dt);
    // The owner's inputs: (re)build the day list; close it.
    void requestOpen() { openRequested_ = true; }
    void requestClose() { closeRequested_ = true; }
    // Layout input off, the key-guide signals hidden, not entered.
    void close();
    using MenuBase::close;
    // The panel is up: layout input on and entered.
    void enter();
    // Once the owner has carried out the jump: the thumbnails go, then idle.
    void leaveJump();
    // Moves the selection to item `index`, one item a frame; paging waits
    // until it arrives.
    void scrollTo(std::int32_t index) { scrollTarget_ = index; }

    std::int32_t step() const { return step_; }
    bool openRequested() const { return openRequested_; }
    // The item the question was asked for (the jump goes to the today
    // start plus it); -1 none.
    std::int32_t chosenIndex() const { return chosenIndex_; }
    bool entered() const { return entered_; }
    // Building or setting up the list, or asking the question.
    bool busy() const { return step_ == kStepBuilt || step_ == kStepSetup || pendingDialog_ >= 0; }
    std::int32_t pendingDialog() const { return pendingDialog_; }
    std::int32_t scrollTarget() const { return scrollTarget_; }
    float focusTimer() const { return timer_; }
    std::int32_t focusedIndex() const { return focusedIndex_; }
    timeline::TimelineManager& timeline() { return timeline_; }
    // The "menu_root" node's position, where the panel slides it; false
    // (and nothing moved) without the node.
    bool setRootPosition(const std::array<float, 2>& position);
    bool getRootPosition(std::array<float, 2>& position) const;

    // The thumbnail of list position `index`; null outside or before set-up.
    const MenuTexInfo* thumbnail(std::int32_t index) const;
    bool thumbnailWanted(std::int32_t index) const;

    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    // An item decided: the jump question.
    void onItemClicked(tvn::gui::ListItemComponentNode* item) override;
    // The list's cursor moved onto an item.
    void onCursorMoved(tvn::gui::GuiNode* event, std::int32_t index) override;
    // Item `index` decided: the chosen index, and the jump question.
    void onItemDecided(std::int32_t index);

private:
    struct Thumbnail {
        MenuTexInfo texture;
        bool wanted = false;
    };
    using Thumbnails = std::array<Thumbnail, kTexInfoMax>;

    void build();
    void answerQuestion();
    void stepToScrollTarget();
    void pageBack();
    void pageForward();
    // MenuControl_list.cpp
    void setupTl();
    void setupDayButtons(std::int32_t count);
    void markTexWindow(std::int32_t index);
    void onListItemSetup(std::int32_t index);
    void onItemFocused(std::int32_t index);
    void resetThumbnails();
    void updateThumbnails();

    timeline::TimelineManager timeline_;
    std::int32_t step_ = kStepIdle;
    std::int32_t pendingDialog_ = -1;
    bool openRequested_ = false;
    bool closeRequested_ = false;
    tvn::gui::GuiNode* root_ = nullptr;
    tvn::gui::IGuiListComponent* list_ = nullptr;
    std::unique_ptr<Thumbnails> thumbnails_;
    bool shown_ = false;
    bool entered_ = false;
    bool behaviorsOn_ = false;
    std::int32_t chosenIndex_ = -1;
    std::int32_t focusedIndex_ = -1;
    std::int32_t scrollTarget_ = -1;
    std::int32_t dayDirection_ = 0;
    float timer_ = 0.0f;
    bool ignoreNextFocus_ = false;
    bool quietNextFocus_ = false;
};

} // namespace mirel::app::menu
