#pragma once
// The base of the gallery pages the top gallery menu opens (the picture page
// is MenuGalleryPicture, the ending page MenuGalleryEndingList, the library
// MenuGalleryLibrary, the companion encyclopedia MenuGalleryTalvek, the
// weapons MenuGalleryWeapon, the flowchart of scenes MenuFlowchart, the
// movies MenuGalleryMovie, the music MenuGalleryMusic).
//
// Each page holds, as plain fields, the outputs the title and gallery frames
// read (close requests, input timers); the base's per-update operation only
// advances its clock, a back release asks the page to close, and other input
// is counted.
#include <cstdint>
#include <functional>

#include "game/app/menu/MenuBase.h"
#include "tvn/gui/IGuiListComponent.h"

namespace tvn::gui {
class IGuiElement;
}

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
    virtual bool onInput(bool back);
    // A release taken through the menu's input operation is handled as
    // onInput (a press is counted and left).
    bool onInputEnd(std::int32_t count, std::int32_t type) override;

    std::int32_t inputs = 0;
    float guardTime = 0.0f;
    float elapsed = 0.0f;

protected:
    // The back of a page with a detail over its list: a release of `count`
    // presses of `type`, taken when it is a quick back. It closes an open
    // detail (`closeDetail`), else asks the page to close, with the cancel
    // sound; a back after the close request is taken silently.
    bool takeDetailBack(std::int32_t count, std::int32_t type, bool detailOpen,
                        const std::function<void()>& closeDetail);
    // The frames hand the key map's cancel key to a page only through its
    // per-update cancel check: a page that answers the back input itself
    // takes the key there as a quick back press and release.
    void takeCancelAsBack();
    // A move of the view's focus: the focus sound unless `muted` (cleared
    // here) or nothing moved; answers whether `next` is named `name`.
    static bool focusMovedTo(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next, bool& muted,
                             const char* name);
};

} // namespace mirel::app::menu
