#pragma once
// The gallery's top menu: eight buttons, each asking for one gallery page.
//
// Stand-in: the system menus plug in here. Until they do the menu holds, as
// plain fields, the outputs the title and gallery frames read and write, and
// its operations change only those fields.
#include <cstdint>
#include <string>

#include "game/app/menu/MenuBase.h"

namespace mirel::app::menu {

// The page a gallery button asks for. 0x1 is no page: a frame that sees it
// alone opens nothing.
enum GalleryRequest : std::uint32_t {
    kGalleryRequestPicture = 0x2,
    kGalleryRequestMovie = 0x4,
    kGalleryRequestMusic = 0x8,
    kGalleryRequestFlowchart = 0x10,
    kGalleryRequestTalvek = 0x20,
    kGalleryRequestWeapon = 0x40,
    kGalleryRequestEndingList = 0x80,
    kGalleryRequestLibrary = 0x100,
};

class MenuGallery : public MenuBase {
public:
    MenuGallery() : MenuBase("gallery") {}

    // Hides the "select" marker of the chosen button and forgets the button.
    void clearSelect();
    // Puts the focus on the button of that node name ("flowchart", "ending").
    void focusButton(const std::string& name) { focusedButton = name; }
    // Gives the open page its remembered focus back (after a replay).
    void restoreFocus() { ++focusRestores; }

    // Selected-page bits (GalleryRequest values).
    std::uint32_t requestBits = 0;
    bool backRequest = false;
    // A page is open over the menu.
    bool pageOpen = false;
    bool inputEnabled = true;
    // The node name of the button whose "select" marker shows; empty when none.
    std::string selectedButton;
    // Seconds since the last press; the frames cap it at kGuardSeconds.
    float guardTime = 0.0f;
    // Raised by the menu for one update; the frames clear it every update.
    bool oneUpdateSignal = false;

    std::string focusedButton;
    std::int32_t focusRestores = 0;

    // A back release counts only this soon after the press.
    static constexpr float kGuardSeconds = 0.4f;
};

} // namespace mirel::app::menu
