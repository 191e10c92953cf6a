#pragma once
// The memory scene (scene state 6): a menu of memories from which the reader
// replays the prologue, a hint-corner stamp scene, a stamp reward or an
// ending, and in which movies can be watched. A replay ends the scene with
// exit code 1 and the story plays it; the back choice ends it with 2, which
// the scene machine answers with the title.
#include <cstdint>

#include "game/app/frame/FrameBase.h"
#include "game/app/menu/MenuBrummelStamp.h"
#include "game/app/menu/MenuEndingList.h"
#include "game/app/menu/MenuExtraMemory.h"
#include "game/app/menu/MenuMovie.h"
#include "tvn/gui/IGuiBehavior.h"

namespace mirel::app::frame::memory {

class SubFrameMemory final : public FrameBase, public tvn::gui::IGuiBehavior {
public:
    static constexpr std::int32_t kReplayExitCode = 1;
    static constexpr std::int32_t kBackExitCode = 2;

    SubFrameMemory();
    ~SubFrameMemory() override;

    std::int32_t onInitialize() override;
    std::int32_t onUpdate(float dt) override;
    std::int32_t onTerminate() override;
    // A release while a movie plays stops the movie.
    bool onTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind) override;

    // --- GUI face ----------------------------------------------------------
    void onLoadedMenu(tvn::gui::GuiMenu* layout) override;
    void onOpenMenu(tvn::gui::GuiMenu* layout, std::int32_t index) override;
    void onClosedMenu(tvn::gui::GuiMenu* layout, std::int32_t index) override;

    menu::MenuMovie& movieMenu() { return menuMovie_; }
    menu::MenuBrummelStamp& stampMenu() { return menuBrummelStamp_; }
    menu::MenuEndingList& endingMenu() { return menuEndingList_; }
    menu::MenuExtraMemory& memoryMenu() { return menuExtraMemory_; }
    std::int32_t updateState() const { return updateState_; }
    float elapsed() const { return elapsed_; }

private:
    // Update states: 0 the menus; 1, 2, 3 wait for the stamp, memory or
    // ending menu to close; 4 ends the scene.
    enum UpdateState : std::int32_t {
        kStateMenus = 0,
        kStateStampClosing = 1,
        kStateMemoryClosing = 2,
        kStateEndingClosing = 3,
        kStateFinish = 4,
    };

    void updateMenus();
    // A replay of `mode` (sub-index `subIndex`, < 0 kept) after `closing`
    // closed; waits in `state`.
    void startReplay(std::int32_t mode, std::int32_t subIndex, menu::MenuBase& closing, std::int32_t state);
    // The menu the closing state (1-3) waits for.
    const menu::MenuBase& closingMenu() const;
    menu::MenuBase* findMenu(const char* name);

    std::int32_t initStep_ = 0;
    std::int32_t termStep_ = 0;
    std::int32_t updateState_ = kStateMenus;
    float elapsed_ = 0.0f;
    // The exit code the finish returns.
    std::int32_t exitCode_ = kReplayExitCode;
    menu::MenuMovie menuMovie_;
    menu::MenuBrummelStamp menuBrummelStamp_;
    menu::MenuEndingList menuEndingList_;
    menu::MenuExtraMemory menuExtraMemory_;
};

} // namespace mirel::app::frame::memory
