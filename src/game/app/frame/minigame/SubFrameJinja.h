#pragma once
// The shrine minigame's scene (scene state 13): a story scene in miniature.
// It loads the story layouts, plays "jinja.ks" through the KAG module into
// the story layout's views, turns taps and the story view's advance request
// into text advances, shows the hint of the shrine button or votive plaque
// under focus or pointer, and tears everything down in order when the
// script ends; the root frame then returns to the title.
//
// Units: SubFrameJinja.cpp (construction, hints, text speeds, the GUI's
// menu events) | SubFrameJinja_init.cpp (onInitialize) |
// SubFrameJinja_update.cpp (onUpdate, onDraw) | SubFrameJinja_input.cpp
// (the pointer slots) | SubFrameJinja_terminate.cpp (onTerminate).
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "game/app/frame/FrameBase.h"
#include "game/app/frame/story/Gesture.h"
#include "game/app/menu/MenuStory.h"
#include "game/app/menu/StoryFunctionMenus.h"
#include "game/app/menu/StoryMenus.h"
#include "tvn/gui/IGuiBehavior.h"
#include "tvn/gui/IGuiCollisionBehavior.h"

namespace mirel::app::krkrz {
class KAGLayer;
}

namespace mirel::app::frame::minigame {

class SubFrameJinja final : public FrameBase, public tvn::gui::IGuiBehavior, public tvn::gui::IGuiCollisionBehavior {
public:
    // A teardown wait on the save manager or the loader gives up after this
    // long, logs it and goes on, as the root frame's waits do.
    static constexpr std::chrono::milliseconds kDefaultWaitTimeout{5000};
    // The hint of a hovered layer is placed on this grid of the image view.
    static constexpr float kHoverHintWidth = 1280.0f;
    static constexpr float kHoverHintHeight = 960.0f;

    // The message window shown and the gesture tracker on.
    SubFrameJinja();
    ~SubFrameJinja() override;

    // 0 while working, 1 when done.
    /* 1 */ std::int32_t onInitialize() override;
    // Non-zero once the script has ended (or the timeline recorder ends the
    // scene).
    /* 2 */ std::int32_t onUpdate(float dt) override;
    /* 3 */ void onDraw() override;
    // 0 while working, 1 when done.
    /* 5 */ std::int32_t onTerminate() override;
    // The key inputs: not handled here.
    /* 9 */ bool onAltTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t) override;
    /* 10 */ bool onAltTouchBegin(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t) override;
    // Kind 4 presses are not tracked as gestures, kind 8 is the back input.
    /* 11 */ bool onTouchBegin(const std::int32_t* x, const std::int32_t* y, std::int32_t count,
                               std::int32_t kind) override;
    /* 12 */ bool onTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count,
                             std::int32_t kind) override;
    /* 13 */ bool onTouchCancel(const std::int32_t* x, const std::int32_t* y, std::int32_t count) override;
    /* 14 */ bool onTouchMove(const std::int32_t* x, const std::int32_t* y, std::int32_t count) override;
    /* 15 */ bool onPointerMove(std::int32_t x, std::int32_t y, std::int32_t flags) override;
    // Taken only while the flowchart shows.
    /* 16 */ bool onWheel(float delta) override;
    // The resume after a resize: the message display reset; done at once.
    /* 20 */ std::int32_t onResizeEnd(std::int32_t w, std::int32_t h, std::int32_t x, std::int32_t y) override;

    // The GUI manager's menu events, each logged with the layout's name and
    // matched against the embedded menus in their table order.
    void onLoadedMenu(tvn::gui::GuiMenu* menu) override;
    void onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override;
    void onCloseMenu(tvn::gui::GuiMenu* menu) override;
    void onOpenedMenu(tvn::gui::GuiMenu* menu) override;
    void onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t index) override;

    // The layer's hint at (x, y) of the story layout; no layer or no hint
    // text hides it.
    void showHintFor(const std::shared_ptr<krkrz::KAGLayer>& layer, float x, float y);
    void hideHint();
    // The message window drawn again at its plain scale, and shown.
    void resetMessageDisplay();
    // "fontspeed" and "fontread" of the configuration into the text layer.
    void applyTextSpeeds();

    // --- what the tests and tools read ----------------------------------------
    std::int32_t initStep() const { return initStep_; }
    std::int32_t termStep() const { return termStep_; }
    std::int32_t updateStep() const { return updateStep_; }
    std::int32_t frameCount() const { return frameCount_; }
    const std::array<std::int32_t, 2>& fontSize() const { return fontSize_; }
    bool loaderHold() const { return loaderHold_; }
    bool drawReady() const { return drawReady_; }
    bool fadePending() const { return fadePending_; }
    bool fontResize() const { return fontResize_; }
    void setFontResize(bool on) { fontResize_ = on; }
    const std::shared_ptr<krkrz::KAGLayer>& hintLayer() const { return hintLayer_; }
    story::Gesture& gesture() { return gesture_; }
    // Tests shorten the teardown waits.
    void setWaitTimeout(std::chrono::milliseconds timeout) { waitTimeout_ = timeout; }

    menu::MenuStory& menuStory() { return menuStory_; }
    menu::MenuStoryMain& menuStoryMain() { return menuStoryMain_; }
    menu::MenuControl& menuControl() { return menuControl_; }
    menu::MenuHistory& menuHistory() { return menuHistory_; }
    menu::MenuConfigH& menuConfig() { return menuConfig_; }
    menu::MenuKeyGuide& menuKeyGuide() { return menuKeyGuide_; }
    menu::MenuFlowchartStory& menuFlowchart() { return menuFlowchart_; }

private:
    // onInitialize's steps that wait: false while they must.
    bool initMenus();
    bool startScript();
    // onUpdate's parts (SubFrameJinja_update.cpp).
    void updateServices(float dt);
    void updateFontResolution();
    std::int32_t play(float dt, bool advanceRequested);
    void startFadeIn();
    void updateFocusHint();
    // A teardown wait: true once `busy` is over, or once it has lasted
    // waitTimeout_ (logged with `what`).
    bool waitOver(bool busy, const char* what);

    // The embedded menu whose layout is `name`, first match in the table
    // order; null when none is.
    menu::MenuBase* findMenuByLayout(const std::string& name);
    // The point as fractions of the story layout's "image_view"; 0 for a
    // coordinate outside it, both 0 without the view.
    std::array<float, 2> imageViewPoint(std::int32_t x, std::int32_t y) const;
    void routeTouchEnd(bool back);

    std::int32_t initStep_ = 0;
    std::int32_t termStep_ = 0;
    std::int32_t updateStep_ = 0;
    std::int32_t frameCount_ = 0;
    std::array<std::int32_t, 2> lastScreen_{-1, -1};
    std::array<std::int32_t, 2> fontSize_{0, 0};
    bool loaderHold_ = false;
    bool drawReady_ = false;
    bool fadePending_ = false;
    bool fontResize_ = false;
    story::Gesture gesture_;
    std::shared_ptr<krkrz::KAGLayer> hintLayer_;
    std::chrono::milliseconds waitTimeout_ = kDefaultWaitTimeout;
    // When the current teardown wait began; empty while none runs.
    std::chrono::steady_clock::time_point waitStart_{};
    bool waiting_ = false;

    // --- embedded menus, in the order the menu events match them ---------------
    menu::MenuStory menuStory_;
    menu::MenuCommonBgH menuCommonBg_;
    menu::MenuStoryMain menuStoryMain_;
    menu::MenuControl menuControl_;
    // Never matched: the control menu shares its layout and comes first.
    menu::MenuStoryPlayer menuStoryPlayer_;
    menu::MenuHistory menuHistory_;
    menu::MenuSaveH menuSave_;
    menu::MenuLoadH menuLoad_;
    menu::MenuFlowchartStory menuFlowchart_;
    menu::MenuGalleryTalvekH menuTalvek_;
    menu::MenuGalleryWeaponH menuWeapon_;
    menu::MenuConfigH menuConfig_;
    menu::MenuKeyGuide menuKeyGuide_;
};

} // namespace mirel::app::frame::minigame
