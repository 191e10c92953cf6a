// The gallery scene's start, update states and teardown.
#include "game/app/frame/gallery/SubFrameGallery.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "game/app/frame/gallery/ExtraSceneServices.h"
#include "game/app/menu/MenuApi.h"

namespace mirel::app::frame::gallery {
namespace {

constexpr float kInitialFadeSeconds = 0.25f;
constexpr float kOpenSeconds = 0.5f;
constexpr float kReturnSeconds = 0.3f;
// A menu closed by the scene (its own close) hides over this time.
constexpr float kCloseSeconds = 0.5f;
constexpr float kReplayFadeSeconds = 1.0f;
// Leaving without a replay returns 1 instead, see kStateFinish.
constexpr std::int32_t kReplayExitCode = 2;
constexpr float kGuardCap = menu::MenuGallery::kGuardSeconds;

// Play modes of a replay chosen in the ending list.
constexpr std::int32_t kPlayModeEnding = 4;
constexpr std::int32_t kPlayModeReward = 5;
constexpr std::int32_t kPlayModeStamp = 6;

// The sub-galleries in request-bit order: page i answers bit 0x2 << i,
// waits for its layout in state 2 + 2i and runs in state 3 + 2i.
constexpr std::size_t kPageCount = SubFrameGallery::kPageCount;
// Each name serves as the layout name and, with ".xml" added, as the file to load. The order must
// match GalleryPage and pages(), because one page number indexes all of them.
constexpr std::array<const char*, kPageCount> kPageLayouts = {"picture", "movie",  "music",      "flowchart",
                                                              "talvek",  "weapon", "endinglist", "library"};
enum GalleryPage : std::int32_t {
    kPagePicture = 0,
    kPageMovie,
    kPageMusic,
    kPageFlowchart,
    kPageTalvek,
    kPageWeapon,
    kPageEndingList,
    kPageLibrary,
};

// Page 0 answers 0x2 and page 7 answers 0x100; bit 0x1 belongs to no page.
constexpr std::uint32_t pageRequestBit(std::int32_t page)
{
    return 0x2u << page;
}
constexpr std::int32_t pageWaitState(std::int32_t page)
{
    return 2 + 2 * page;
}
constexpr std::int32_t pageRunState(std::int32_t page)
{
    return 3 + 2 * page;
}
// The page a wait or run state belongs to; -1 for the other states.
constexpr std::int32_t pageOfState(std::int32_t state)
{
    // Wait and run states fill 2 to 17, so the scene's other states must lie outside that range.
    // The integer division joins each pair: 8 and 9 both give page 3, the flowchart.
    return state >= pageWaitState(0) && state <= pageRunState(kPageCount - 1) ? (state - 2) / 2 : -1;
}

// The clock stops at the cap, however long the menu stays on screen.
void addGuardTime(float& guard, float dt)
{
    guard = std::min(guard + dt, kGuardCap);
}

} // namespace

SubFrameGallery::SubFrameGallery() = default;

SubFrameGallery::~SubFrameGallery() = default;

// Runs one step per call and returns 0 until the last one returns 1. Step 1 repeats on later calls
// until MenuApi::initialize answers non-zero.
std::int32_t SubFrameGallery::onInitialize()
{
    switch (initStep_) {
    case 0:
        extrascene::fadeFromBlack(kInitialFadeSeconds);
        initStep_ = 1;
        return 0;
    case 1:
        openLayouts_.clear();
        if (menu::MenuApi::initialize() != 0) {
            // Registered before the loads, so that the layout events they cause can reach this
            // scene.
            extrascene::setGuiBehavior(this);
            loadMenu("commenubg.xml");
            loadMenu("gallery.xml");
            loadMenu("dialog.xml");
            extrascene::openLayout("commenubg", kOpenSeconds);
            extrascene::openLayout("gallery", kOpenSeconds);
            initStep_ = 2;
        }
        return 0;
    default:
        initStep_ = 0;
        return 1;
    }
}

// Page states are handled first, the fixed states after them. While a page's layout is still
// loading, neither the top menu nor the page is updated here, so no further choice is taken. Any
// result other than 0 ends the scene.
std::int32_t SubFrameGallery::onUpdate(float dt)
{
    menu::MenuApi::update(dt);
    const std::int32_t page = pageOfState(updateState_);
    if (page >= 0 && updateState_ == pageWaitState(page)) {
        if (isLayoutLoaded(kPageLayouts[static_cast<std::size_t>(page)])) {
            openSubGallery(kPageLayouts[static_cast<std::size_t>(page)], pageRunState(page));
        }
        return 0;
    }
    if (page >= 0) {
        updatePage(page, dt);
        return 0;
    }
    switch (updateState_) {
    case 0:
        updateState_ = kStateTop;
        return 0;
    case kStateTop:
        updateTop(dt);
        return 0;
    case kStateTopClosing:
        if (!menus_.top.isOpen()) {
            updateState_ = kStateFinish;
        }
        return 0;
    case kStateFinish: {
        extrascene::fadeToBlack(0.0f);
        // finishForReplay has set 2 here; a plain close leaves 0, which becomes 1. Exit code and
        // state are then reset, so a later run starts from the beginning.
        const std::int32_t result = exitCode_ > 0 ? exitCode_ : 1;
        exitCode_ = 0;
        updateState_ = 0;
        return result;
    }
    default:
        return 0;
    }
}

void SubFrameGallery::updateTop(float dt)
{
    menu::MenuGallery& top = menus_.top;
    addGuardTime(top.guardTime, dt);
    top.clearDecided();
    top.closeOnCancel();
    // Tested before the page requests, so closing wins over a page chosen in the same update.
    if (top.closeRequest) {
        top.closeRequest = false;
        top.setOpen(false);
        extrascene::closeLayout("gallery", kCloseSeconds);
        updateState_ = kStateTopClosing;
        return;
    }
    // The lowest requested bit wins: flags 0x6 open the picture page, and the movie request goes
    // when openSubGallery clears the flags.
    for (std::int32_t page = 0; page < static_cast<std::int32_t>(kPageCount); ++page) {
        if ((top.selectFlags() & pageRequestBit(page)) == 0) {
            continue;
        }
        const char* layout = kPageLayouts[static_cast<std::size_t>(page)];
        if (isLayoutLoaded(layout)) {
            openSubGallery(layout, pageRunState(page));
        } else {
            // The flags stay set during the load; onUpdate opens the page once its layout is
            // there.
            loadMenu((std::string(layout) + ".xml").c_str());
            updateState_ = pageWaitState(page);
        }
        return;
    }
}

// The flowchart and the ending list return early because they can also end the scene with a
// replay. The other pages share the close handling at the end.
void SubFrameGallery::updatePage(std::int32_t page, float dt)
{
    switch (page) {
    case kPagePicture:
        menus_.picture.update(dt);
        break;
    case kPageMovie:
        menus_.movie.update(dt);
        break;
    case kPageMusic:
        menus_.music.update(dt);
        break;
    case kPageFlowchart:
        updateFlowchart(dt);
        return;
    case kPageTalvek:
        menus_.talvek.update(dt);
        break;
    case kPageWeapon:
        addGuardTime(menus_.weapon.guardTime, dt);
        break;
    case kPageEndingList:
        updateEndingList(dt);
        return;
    default:
        addGuardTime(menus_.library.guardTime, dt);
        break;
    }
    menu::MenuGalleryPage* shown = pages()[static_cast<std::size_t>(page)];
    // Called before the test, so a close request it raises is answered in the same update.
    shown->closeOnCancel();
    if (shown->closeRequest) {
        returnToTop(shown);
    }
}

void SubFrameGallery::updateFlowchart(float dt)
{
    menu::MenuFlowchart& flowchart = menus_.flowchart;
    flowchart.update(dt);
    flowchart.closeOnCancel();
    // Closing wins over a scene chosen in the same update.
    if (flowchart.closeRequest) {
        returnToTop(&flowchart);
    } else if (flowchart.sceneChosen) {
        // The flowchart has written the scene to jump to into the game data.
        finishForReplay(flowchart);
    }
}

void SubFrameGallery::updateEndingList(float dt)
{
    menu::MenuGalleryEndingList& list = menus_.endingList;
    addGuardTime(list.guardTime, dt);
    list.closeOnCancel();
    if (list.closeRequest) {
        returnToTop(&list);
        return;
    }
    // A reward wins over a stamp chosen in the same update, a stamp over
    // an ending.
    const std::array<std::pair<std::int32_t, std::int32_t>, 3> choices = {{
        {list.rewardRequest(), kPlayModeReward},
        {list.stampRequest(), kPlayModeStamp},
        {list.endingRequest(), kPlayModeEnding},
    }};
    for (const auto& [choice, mode] : choices) {
        // 0 is a valid choice; a negative value means none. With stamp 3 and ending 0 both chosen,
        // the loop requests mode 6 with sub-index 3 and ignores the ending.
        if (choice >= 0) {
            extrascene::fadeToBlack(kReplayFadeSeconds);
            extrascene::requestReplay(mode, choice);
            finishForReplay(list);
            return;
        }
    }
}

// The caller must have stored what to replay beforehand, as only the play-mode flag and the exit
// code are set here. Unlike a close of the top menu, this does not wait for the page to close: the
// next update already returns the exit code.
void SubFrameGallery::finishForReplay(menu::MenuBase& page)
{
    extrascene::markSpecialPlay();
    page.setOpen(false);
    extrascene::closeLayout(page.layoutName().c_str(), kCloseSeconds);
    exitCode_ = kReplayExitCode;
    updateState_ = kStateFinish;
}

// Needs at least three calls. Step 1 repeats until closeAll answers non-zero, so layouts are
// released and menus unloaded only after that.
std::int32_t SubFrameGallery::onTerminate()
{
    switch (termStep_) {
    case 0:
        termStep_ = 1;
        return 0;
    case 1:
        if (menu::MenuApi::closeAll() == 0) {
            return 0;
        }
        menus_.top.releaseLayout();
        // Removed before unloadMenus, so that later layout events no longer go to a scene being
        // torn down.
        extrascene::setGuiBehavior(nullptr);
        unloadMenus();
        openLayouts_.clear();
        termStep_ = 2;
        return 0;
    default:
        termStep_ = 0;
        return 1;
    }
}

// The layout must be loaded already; both callers check this first. Clearing the flags keeps the
// same request from opening the page again after the return to the top.
void SubFrameGallery::openSubGallery(const char* name, std::int32_t state)
{
    extrascene::openLayout(name, kOpenSeconds);
    updateState_ = state;
    menus_.top.clearSelectFlags();
}

// The gallery layout was never closed when the page opened, so changing the view is enough and it
// is not opened again. With a null page only the layout close is skipped.
void SubFrameGallery::returnToTop(menu::MenuBase* page)
{
    if (page != nullptr) {
        extrascene::closeLayout(page->layoutName().c_str(), kReturnSeconds);
    }
    updateState_ = kStateTop;
    menus_.top.clearSelect();
    extrascene::changeView("gallery");
}

bool SubFrameGallery::isLayoutLoaded(const char* name)
{
    return extrascene::isLayoutLoaded(name);
}

// Also names a page whose layout is still loading. Null in the top, closing and finishing states.
const char* SubFrameGallery::currentPage() const
{
    const std::int32_t page = pageOfState(updateState_);
    return page >= 0 ? kPageLayouts[static_cast<std::size_t>(page)] : nullptr;
}

// Must keep the order of GalleryPage, since updatePage picks the menu by page number. The pointers
// lead to members of this scene and are valid only as long as it lives.
std::array<menu::MenuGalleryPage*, kPageCount> SubFrameGallery::pages()
{
    return {&menus_.picture, &menus_.movie,  &menus_.music,      &menus_.flowchart,
            &menus_.talvek,  &menus_.weapon, &menus_.endingList, &menus_.library};
}

} // namespace mirel::app::frame::gallery
