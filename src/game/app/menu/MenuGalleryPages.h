#pragma once
// The gallery pages the top gallery menu opens: movies, music, the
// flowchart of scenes, the companion encyclopedia, weapons and the library
// (the picture page is MenuGalleryPicture, the ending page
// MenuGalleryEndingList).
//
// Stand-in: the system menus plug in here. Until they do each page holds, as
// plain fields, the outputs the title and gallery frames read (close
// requests, input timers, the flowchart's decided scene); its per-update operation only advances its clock, a back
// release asks it to close, and other input is counted.
#include <cstdint>

#include "game/app/menu/MenuBase.h"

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

class MenuGalleryMovie : public MenuGalleryPage {
public:
    MenuGalleryMovie() : MenuGalleryPage("movie") {}
};

class MenuGalleryMusic : public MenuGalleryPage {
public:
    MenuGalleryMusic() : MenuGalleryPage("music") {}
};

class MenuFlowchart : public MenuGalleryPage {
public:
    MenuFlowchart() : MenuGalleryPage("flowchart") {}

    // Moves the pointer onto the focused node after a wheel turn; answers
    // whether the wheel was taken.
    bool moveMouseToFocus(float delta);
    void scrollToCurrentScene() { ++scrolls; }

    // The reader decided on a scene; the page has already written it into
    // the game data.
    bool sceneDecided = false;
    // A scene's replay is under way (the page ignores page changes then).
    bool sceneInProgress = false;

    void terminate() override;
    float wheelTotal = 0.0f;
    std::int32_t scrolls = 0;
};

class MenuGalleryTalvek : public MenuGalleryPage {
public:
    MenuGalleryTalvek() : MenuGalleryPage("talvek") {}
};

class MenuGalleryWeapon : public MenuGalleryPage {
public:
    MenuGalleryWeapon() : MenuGalleryPage("weapon") {}
};

class MenuGalleryLibrary : public MenuGalleryPage {
public:
    MenuGalleryLibrary() : MenuGalleryPage("library") {}
};

} // namespace mirel::app::menu
