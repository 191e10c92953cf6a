#pragma once
// The gallery scene (scene state 7): a top menu of eight buttons, each
// opening one sub-gallery (pictures, movies, music, the flowchart of scenes,
// the companion encyclopedia, weapons, the ending list with the hint-corner
// stamps, the library). A scene chosen in the flowchart or the ending list
// ends the scene with exit code 2 and is replayed by the story; backing out
// of the top menu ends it with 1 (back to the title).
//
// SubFrameGallery.cpp holds the start, the update states and the teardown;
// SubFrameGallery_input.cpp the pointer routing and the GUI manager's
// layout events.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/app/frame/FrameBase.h"
#include "game/app/menu/MenuGallery.h"
#include "game/app/menu/MenuGalleryEndingList.h"
#include "game/app/menu/MenuGalleryMovie.h"
#include "game/app/menu/MenuGalleryMusic.h"
#include "game/app/menu/MenuFlowchart.h"
#include "game/app/menu/MenuGalleryLibrary.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "game/app/menu/MenuGalleryTalvek.h"
#include "game/app/menu/MenuGalleryWeapon.h"
#include "game/app/menu/MenuGalleryPicture.h"
#include "game/app/menu/MenuCommonBg.h"
#include "orlet/OlQID.h"
#include "tvn/gui/IGuiBehavior.h"

namespace mirel::app::frame::gallery {

// The scene's menus, in the order layout events are matched against them.
struct GalleryMenus {
    menu::MenuCommonBg commonBg;
    menu::MenuGallery top;
    menu::MenuGalleryPicture picture;
    menu::MenuGalleryMovie movie;
    menu::MenuGalleryMusic music;
    menu::MenuFlowchart flowchart;
    menu::MenuGalleryTalvek talvek;
    menu::MenuGalleryWeapon weapon;
    menu::MenuGalleryEndingList endingList;
    menu::MenuGalleryLibrary library;
};

class SubFrameGallery final : public FrameBase, public tvn::gui::IGuiBehavior {
public:
    // Update states: 1 the top menu; each sub-gallery has a wait state
    // (2, 4, … 16) while its layout loads and a run state (the next number);
    // 18 waits for the top menu to close, 19 ends the scene.
    static constexpr std::int32_t kStateTop = 1;
    static constexpr std::int32_t kStateTopClosing = 18;
    static constexpr std::int32_t kStateFinish = 19;
    static constexpr std::size_t kPageCount = 8;

    SubFrameGallery();
    ~SubFrameGallery() override;

    std::int32_t onInitialize() override;
    // 0 until the scene ends, then its exit code (1 back to the title, 2 a
    // replay).
    std::int32_t onUpdate(float dt) override;
    std::int32_t onTerminate() override;
    bool onAltTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind) override;
    bool onAltTouchBegin(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind) override;
    bool onTouchBegin(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind) override;
    bool onTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind) override;
    bool onTouchMove(const std::int32_t* x, const std::int32_t* y, std::int32_t count) override;
    bool onWheel(float delta) override;
    // Forwarded key events stop here.
    void onHidEventA(std::int32_t, std::int32_t, std::int32_t) override {}
    void onHidEventB(std::int32_t, std::int32_t, std::int32_t) override {}

    // --- GUI face ----------------------------------------------------------
    void onLoadedMenu(tvn::gui::GuiMenu* layout) override;
    void onOpenMenu(tvn::gui::GuiMenu* layout, std::int32_t index) override;
    void onClosedMenu(tvn::gui::GuiMenu* layout, std::int32_t index) override;

    // Opens the layout `name` with a 0.5 s transition, enters `state` and
    // clears the top menu's request bits.
    void openSubGallery(const char* name, std::int32_t state);
    // Back to the top state: closes `page`'s layout (when given) with a 0.3 s
    // transition, hides the top menu's selection and shows the view
    // "gallery".
    void returnToTop(menu::MenuBase* page);
    static bool isLayoutLoaded(const char* name);

    GalleryMenus& menus() { return menus_; }
    std::int32_t updateState() const { return updateState_; }
    // The layout of the sub-gallery being loaded or shown; null at the top.
    const char* currentPage() const;
    // Layouts that began opening and have not closed, newest (topmost) last.
    const std::vector<orlet::OlQID>& openLayouts() const { return openLayouts_; }

private:
    // The update of one sub-gallery's run state; its close request returns
    // to the top.
    void updatePage(std::int32_t page, float dt);
    void updateTop(float dt);
    void updateFlowchart(float dt);
    void updateEndingList(float dt);
    // A replay chosen in a sub-gallery: the scene ends with exit code 2.
    void finishForReplay(menu::MenuBase& page);
    // The sub-galleries in request-bit order (picture first).
    std::array<menu::MenuGalleryPage*, kPageCount> pages();
    // The scene's menu of that layout name, first match in table order.
    menu::MenuBase* findMenu(const orlet::OlQID& name);
    // The pages whose own input operations take the presses and releases.
    std::array<menu::MenuGalleryPage*, 3> passedInputPages();
    bool topmostIs(const menu::MenuBase& menu) const;

    std::vector<orlet::OlQID> openLayouts_;
    std::int32_t initStep_ = 0;
    std::int32_t termStep_ = 0;
    std::int32_t updateState_ = 0;
    // 0 stands for 1.
    std::int32_t exitCode_ = 0;
    GalleryMenus menus_;
};

} // namespace mirel::app::frame::gallery
