#pragma once
// The gallery pages the top gallery menu opens: the companion encyclopedia,
// weapons and the library (the picture page is MenuGalleryPicture, the
// ending page MenuGalleryEndingList, the flowchart of scenes MenuFlowchart,
// the movies MenuGalleryMovie, the music MenuGalleryMusic).
//
// Stand-in: the system menus plug in here. Until they do each page holds, as
// plain fields, the outputs the title and gallery frames read (close
// requests, input timers); its per-update operation only advances its clock, a back
// release asks it to close, and other input is counted.
#include <cstdint>

#include "game/app/menu/MenuBase.h"
#include "tvn/gui/IGuiListComponent.h"

namespace mirel::app::menu {

// What every page shares: the close request the frames poll, the input
// timer (seconds since the last press) and the page's own clock.
class MenuGalleryPage : public MenuBase {
public:
    using MenuBase::MenuBase;

    virtual void update(float dt) { elapsed += dt; }
    // The end of a showing (its layout closed): the page's own onTerm, then
    // it forgets its layout and its requests, so the next showing starts
    // afresh.
    virtual void terminate();
    // A release routed to the page (`back` the back input): until the page
    // plugs in, a back release asks it to close and is taken, any other is
    // counted and left.
    bool onInput(bool back);
    // A release taken through the menu's input operation is handled as
    // onInput (a press is counted and left).
    bool onInputEnd(std::int32_t count, std::int32_t type) override;

    std::int32_t inputs = 0;
    float guardTime = 0.0f;
    float elapsed = 0.0f;
};

class MenuGalleryTalvek : public MenuGalleryPage {
public:
    MenuGalleryTalvek() : MenuGalleryPage("talvek") {}
};

class MenuGalleryWeapon : public MenuGalleryPage {
public:
    MenuGalleryWeapon() : MenuGalleryPage("weapon") {}
};

class MenuGalleryLibrary : public MenuGalleryPage, public tvn::gui::IGuiListBehavior {
public:
    MenuGalleryLibrary() : MenuGalleryPage("library") {}
    void onLoaded() override;
};

} // namespace mirel::app::menu
