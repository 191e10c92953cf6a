#pragma once
// The ending scene: the staff roll of the ending the story recorded (or the
// debug key asked for), the switch from the story's closing song to the
// ending's own music at configured times, the skip of a roll seen before,
// and on leaving the store achievement, the new-route notices and the seen
// bit. It always ends with exit code 1; the scene flow decides what follows.
//
// Sections: start-up, teardown and the GUI face (SubFrameEnding.cpp); the
// update states and finishing (SubFrameEnding_update.cpp); the music
// (SubFrameEnding_bgm.cpp).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/app/frame/FrameBase.h"
#include "game/app/frame/ending/EndingTable.h"
#include "game/app/menu/MenuEndRole.h"
#include "orlet/OlQID.h"
#include "tvn/gui/IGuiBehavior.h"

namespace tvn::sound {
class SoundObject;
}

namespace mirel::app::frame::ending {

class SubFrameEnding final : public FrameBase, public tvn::gui::IGuiBehavior {
public:
    // The update states, in the order a roll passes them.
    enum UpdateState : std::int32_t {
        kWaitRollOpen = 0,
        kRolling = 1,
        kHoldAfterRoll = 2,
        kRollDone = 3,
        kWaitNewCapture = 4,
        kWaitPress = 5,
        kFadeOut = 6,
        kFadeOutKeepCapture = 7,
        kDropCapture = 8,
        kFinish = 9,
    };
    // The fade into the roll, the fade out of it, and the hold after a roll
    // that ended by itself, in seconds.
    static constexpr float kFadeInSeconds = 0.25f;
    static constexpr float kFadeOutSeconds = 1.0f;
    static constexpr float kEndHoldSeconds = 3.0f;
    // The fade of a story song still held when the scene ends.
    static constexpr float kLateSongFadeSeconds = 1.0f;

    SubFrameEnding();
    ~SubFrameEnding() override;

    std::int32_t onInitialize() override;
    // 1 exactly once, when the scene is over.
    std::int32_t onUpdate(float dt) override;
    std::int32_t onTerminate() override;
    // Any press asks for a skip; it is always taken.
    bool onTouchBegin(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind) override;

    void onLoadedMenu(tvn::gui::GuiMenu* layout) override;
    void onOpenMenu(tvn::gui::GuiMenu* layout, std::int32_t index) override;
    void onClosedMenu(tvn::gui::GuiMenu* layout, std::int32_t index) override;

    std::int32_t updateState() const { return updateState_; }
    std::int32_t staffRollIndex() const { return staffRollIndex_; }
    const std::string& endBgmName() const { return endBgmName_; }
    float elapsed() const { return elapsed_; }

private:
    // The ending number of the common game data; -1 without one.
    static std::int32_t endingNumber();

    // --- update (SubFrameEnding_update.cpp) ----------------------------------
    void startRoll();
    void updateRolling();
    void updateRollDone();
    // Input action 6, the story bot and a recording timeline recorder: each
    // asks for a skip as a press would.
    bool skipAsked() const;
    void finish();
    void raiseNewRouteNotices(std::int32_t ending);
    menu::MenuEndRole* findRole(const orlet::OlQID& layoutName);
    bool anyRollFinished() const;

    // --- music (SubFrameEnding_bgm.cpp) ---------------------------------------
    void prepareEndBgm();
    void playEndBgm();
    void stopEndBgm();
    // Stops the handed-over story song over `fade` seconds; neither we nor
    // the main frame hold it afterwards.
    void stopPrevBgm(float fade);

    std::int32_t initStep_ = 0;
    std::int32_t staffRollIndex_ = 0;
    std::int32_t termStep_ = 0;
    std::int32_t updateState_ = kWaitRollOpen;
    std::int32_t skipRequested_ = 0;
    std::int32_t rollOpened_ = 0;
    std::int32_t captureCrossfade_ = 0;
    float elapsed_ = 0.0f;
    float endWaitUntil_ = 0.0f;
    float rollStart_ = 0.0f;
    float bgmStart_ = 0.0f;
    float prevBgmEnd_ = 0.0f;
    float prevBgmFade_ = 0.0f;
    std::shared_ptr<tvn::sound::SoundObject> endBgm_;
    std::shared_ptr<tvn::sound::SoundObject> prevBgm_;
    std::string endBgmName_;
    orlet::OlQID rollLayoutId_;
    bool bgmStarted_ = false;
    // The roll menus by number; only the one of staffRollIndex_ gets a layout.
    menu::MenuEndRole0 role0_;
    menu::MenuEndRole1 role1_;
    menu::MenuEndRole2 role2_;
    menu::MenuEndRole3 role3_;
    menu::MenuEndRole4 role4_;
    menu::MenuEndRole5 role5_;
    std::array<menu::MenuEndRole*, kRollCount> roles_;
};

} // namespace mirel::app::frame::ending
