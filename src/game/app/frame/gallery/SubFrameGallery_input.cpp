// The gallery scene's pointer routing, by the topmost open layout, and the
// GUI manager's layout events matched to the scene's menus.
#include "game/app/frame/gallery/SubFrameGallery.h"

#include <array>
#include <thread>

#include "game/app/frame/gallery/ExtraSceneServices.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiMenu.h"

namespace mirel::app::frame::gallery {
namespace {

// The press kind of the back input.
constexpr std::int32_t kBackKind = 8;

// A back release within the guard time of the press is taken; the first
// one sets `request` (the menu's back or close request) with the cancel
// sound.
bool takeGuardedBack(std::int32_t count, std::int32_t kind, float guardTime, bool& request)
{
    // The limit is exclusive: a release whose guardTime has reached kGuardSeconds is refused, and
    // so is one with no points or of another kind. Refused releases leave the request untouched.
    if (count <= 0 || kind != kBackKind || guardTime >= menu::MenuGallery::kGuardSeconds) {
        return false;
    }
    // A second back release while the request still stands is consumed as well, but it plays no
    // second sound.
    if (!request) {
        request = true;
        extrascene::playUiSound(extrascene::kCancelSound);
    }
    return true;
}

} // namespace

// Compares only the newest open layout, by name. With the top menu open and then the picture page
// opened over it, the list is [top, picture]: the picture matches and the top menu does not, until
// the close event pops the list back to [top].
bool SubFrameGallery::topmostIs(const menu::MenuBase& menu) const
{
    // The emptiness test has to come first, since back() on an empty vector is undefined.
    return !openLayouts_.empty() && openLayouts_.back() == orlet::OlQID(menu.layoutName().c_str());
}

bool SubFrameGallery::onAltTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t)
{
    return false;
}

bool SubFrameGallery::onAltTouchBegin(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t)
{
    return false;
}

bool SubFrameGallery::onTouchBegin(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t)
{
    // Without a point there is no x[0] or y[0] to read below.
    if (count <= 0) {
        return false;
    }
    if (topmostIs(menus_.top)) {
        // The back release in onTouchEnd is measured from here, so each press on the top menu
        // restarts its guard time. The press itself is not consumed.
        menus_.top.guardTime = 0.0f;
        return false;
    }
    if (topmostIs(menus_.picture)) {
        return menus_.picture.onTouchPress(x[0], y[0]);
    }
    for (menu::MenuGalleryPage* passed : passedInputPages()) {
        if (topmostIs(*passed)) {
            passed->onInputBegin();
            return false;
        }
    }
    if (topmostIs(menus_.music)) {
        menus_.music.onInputBegin();
        return true;
    }
    // These three pages only need their guard time restarted. The ending list's is read again by
    // takeGuardedBack in onTouchEnd; the flowchart and the library get their release through
    // onInput.
    for (menu::MenuGalleryPage* page :
         std::array<menu::MenuGalleryPage*, 3>{&menus_.flowchart, &menus_.endingList, &menus_.library}) {
        if (topmostIs(*page)) {
            page->guardTime = 0.0f;
            return false;
        }
    }
    return false;
}

// There is no early return for an empty release here, unlike in onTouchBegin, so each branch has
// to cope with a count of 0 itself.
bool SubFrameGallery::onTouchEnd(const std::int32_t* x, const std::int32_t* y, std::int32_t count, std::int32_t kind)
{
    const bool back = kind == kBackKind;
    if (topmostIs(menus_.top)) {
        return takeGuardedBack(count, kind, menus_.top.guardTime, menus_.top.closeRequest);
    }
    if (topmostIs(menus_.picture)) {
        // The coordinates fall back to 0 when the release carries no point, which keeps the arrays
        // from being read; the page still receives the real count and can tell the two cases
        // apart.
        return menus_.picture.onTouch(count > 0 ? x[0] : 0, count > 0 ? y[0] : 0, count, kind);
    }
    for (menu::MenuGalleryPage* passed : passedInputPages()) {
        if (topmostIs(*passed)) {
            return passed->onInputEnd(1, back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny);
        }
    }
    if (topmostIs(menus_.endingList)) {
        return takeGuardedBack(count, kind, menus_.endingList.guardTime, menus_.endingList.closeRequest);
    }
    if (topmostIs(menus_.music)) {
        return menus_.music.onInputEnd(count, back ? menu::MenuBase::kInputBack : menu::MenuBase::kInputAny);
    }
    for (menu::MenuGalleryPage* page : std::array<menu::MenuGalleryPage*, 2>{&menus_.flowchart, &menus_.library}) {
        if (topmostIs(*page)) {
            return page->onInput(back);
        }
    }
    return false;
}

bool SubFrameGallery::onTouchMove(const std::int32_t* x, const std::int32_t* y, std::int32_t count)
{
    // Moves are not routed by the topmost layout: they go to the picture page whatever is on top,
    // and that page decides whether to take them. The count test short-circuits, so an empty move
    // never reaches it.
    return count >= 1 && menus_.picture.onTouchMoveAll(x, y, count);
}

bool SubFrameGallery::onWheel(float delta)
{
    // An open picture page blocks the wheel even if the flowchart is open too; otherwise only an
    // open flowchart can zoom.
    if (menus_.picture.isOpen() || !menus_.flowchart.isOpen()) {
        return false;
    }
    return menus_.flowchart.zoomByWheel(delta);
}

// The result points into menus_, so the scene keeps ownership. Null means that the layout belongs
// to none of the ten menus, which the layout events below accept as a normal case.
menu::MenuBase* SubFrameGallery::findMenu(const orlet::OlQID& name)
{
    const std::array<menu::MenuBase*, 10> inOrder = {
        &menus_.commonBg,  &menus_.top,    &menus_.picture, &menus_.movie,      &menus_.music,
        &menus_.flowchart, &menus_.talvek, &menus_.weapon,  &menus_.endingList, &menus_.library,
    };
    for (menu::MenuBase* candidate : inOrder) {
        if (name == orlet::OlQID(candidate->layoutName().c_str())) {
            return candidate;
        }
    }
    return nullptr;
}

std::array<menu::MenuGalleryPage*, 3> SubFrameGallery::passedInputPages()
{
    return {&menus_.movie, &menus_.talvek, &menus_.weapon};
}

void SubFrameGallery::onLoadedMenu(tvn::gui::GuiMenu* layout)
{
    if (layout == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onLoadedMenu : %s", layout->getName().c_str());
    if (menu::MenuBase* owner = findMenu(layout->getName())) {
        // The layout is stored before onLoaded runs, so the hook starts with its layout already
        // recorded.
        owner->storeLayout(layout);
        owner->onLoaded();
    }
    menu::MenuApi::onMenuLoaded(layout);
    menu::MenuApi::setMenuPriority(layout);
}

void SubFrameGallery::onOpenMenu(tvn::gui::GuiMenu* layout, std::int32_t)
{
    if (layout == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onOpenMenu : %s", layout->getName().c_str());
    // The wait blocks the calling thread until finishWorker answers non-zero; attaching the layout
    // and marking the menu open must stay behind it.
    if (menu::MenuBase* owner = findMenu(layout->getName())) {
        // The page's worker (started when its layout loaded) has joined
        // before the page sets itself up; it is done long before, as a rule.
        while (owner->finishWorker() == 0) {
            std::this_thread::yield();
        }
        owner->attachLayout(layout);
        owner->setOpen(true);
    }
    // Layouts without an owner are pushed too. While one of them is newest, topmostIs fails for
    // the scene's menus, and since onClosedMenu pops one entry for whichever layout closed, pushes
    // and pops stay in step.
    openLayouts_.push_back(layout->getName());
    menu::MenuSoundPlayer::instance().registerWith(layout);
}

void SubFrameGallery::onClosedMenu(tvn::gui::GuiMenu* layout, std::int32_t)
{
    if (layout == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onClosedMenu : %s", layout->getName().c_str());
    menu::MenuBase* owner = findMenu(layout->getName());
    // A sub-gallery is torn down by its own terminate. Clearing owner then keeps it away from the
    // onTerm and releaseLayout path below, which is left to the common background and the top
    // menu.
    for (menu::MenuGalleryPage* page : pages()) {
        if (page == owner) {
            page->terminate();
            owner = nullptr;
            // A sub-gallery gone, the top menu takes input again.
            if (tvn::gui::GuiMenu* top = menus_.top.layout()) {
                top->setInputEnabled(true);
            }
        }
    }
    if (owner != nullptr) {
        owner->onTerm();
        owner->releaseLayout();
    }
    // Layouts close newest first, so the newest entry is the one that closed.
    if (!openLayouts_.empty()) {
        // Popping an empty vector is undefined, hence the test for a close event that had no
        // matching open.
        openLayouts_.pop_back();
    }
    menu::MenuSoundPlayer::instance().unregisterFrom(layout);
}

} // namespace mirel::app::frame::gallery
