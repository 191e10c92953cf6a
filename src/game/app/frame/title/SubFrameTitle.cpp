/*
 * Holds the lookup side of the title frame: the table that ties each gallery page's layout name,
 * step and request bit to its menu, and the searches over it by step, name or open state. Around
 * it stand small helpers that reach the game data root or the engine's main frame and do nothing
 * when that object is absent. The two return bytes kept in the root carry a pending replay
 * restoration from one title visit to the next. Pointer moves and the wheel give the picture page
 * precedence over the flowchart.
 */
#include "game/app/frame/title/SubFrameTitle.h"

#include "dravel/fw/frame/MainFrame.h"
#include "game/app/frame/title/SubFrameTitle_local.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/SceneFlowData.h"

namespace mirel::app::frame::title {

namespace titleframe {

// A function-local static, so a flag set just before a scene replay outlives the frame that set
// it.
HandoverFlags& handoverFlags()
{
    static HandoverFlags flags;
    return flags;
}

// The root's frame values 5 and 6, which no other frame uses.
std::uint8_t returnToGallery()
{
    const auto* root = gamedata::cmn::GameDataRoot::instance();
    // Without a root this reads as 0, which restorePage takes as no restoration pending, so the
    // page runs normally.
    return root != nullptr ? root->frameValue5 : 0;
}
std::uint8_t returnToFlowchart()
{
    const auto* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr ? root->frameValue6 : 0;
}
// Writes both bytes together, so neither keeps an old value: a flowchart replay stores 1 and 1, an
// ending list replay 1 and 0, and a finished restoration 0 and 0.
void setReturnBytes(std::uint8_t gallery, std::uint8_t flowchart)
{
    if (auto* root = gamedata::cmn::GameDataRoot::instance()) {
        root->frameValue5 = gallery;
        root->frameValue6 = flowchart;
    }
}

void writeLoadRequest(std::int32_t slot, std::int32_t kind)
{
    if (auto* root = gamedata::cmn::GameDataRoot::instance()) {
        gamedata::flowdata::continueSlot(*root) = slot;
        gamedata::flowdata::continueKind(*root) = kind;
    }
}

void pushWaiting(bool blocksInput)
{
    if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
        engine->pushWaiting(blocksInput);
    }
}

void popWaiting()
{
    if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
        engine->popWaiting(1);
    }
}

void holdEngineInput()
{
    if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
        engine->blockInput();
    }
}

void releaseEngineInput()
{
    if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
        engine->releaseInput();
    }
}

void setCursorHideDelay(float seconds)
{
    if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
        engine->setCursorHideDelay(seconds);
    }
}

} // namespace titleframe

// The extent is fixed at 15: a name removed without lowering it would leave a null pointer at the
// end. Each name in pages_ also occurs here.
const std::array<const char*, 15> SubFrameTitle::titleLayouts = {
    "title",   "loadgame",   "flowchart", "music", "library", "scenario", "commenubg", "config",
    "gallery", "endinglist", "picture",   "movie", "talvek",  "weapon",   "dialog"};

// The table points at menus of this same object; they are declared before pages_ and so already
// exist here.
SubFrameTitle::SubFrameTitle()
    : pages_{{{"picture", PICTURE_PAGE, menu::kGalleryRequestPicture, &menuPicture_},
              {"movie", MOVIE_PAGE, menu::kGalleryRequestMovie, &menuMovie_},
              {"music", MUSIC_PAGE, menu::kGalleryRequestMusic, &menuMusic_},
              {"flowchart", FLOWCHART_PAGE, menu::kGalleryRequestFlowchart, &menuFlowchart_},
              {"talvek", TALVEK_PAGE, menu::kGalleryRequestTalvek, &menuTalvek_},
              {"weapon", WEAPON_PAGE, menu::kGalleryRequestWeapon, &menuWeapon_},
              {"endinglist", ENDINGLIST_PAGE, menu::kGalleryRequestEndingList, &menuEndingList_},
              {"library", LIBRARY_PAGE, menu::kGalleryRequestLibrary, &menuLibrary_}}}
{
}

// The members go in reverse order of declaration: the pages, the gallery,
// the load and configuration menus, the title, the background.
SubFrameTitle::~SubFrameTitle() = default;

std::uint32_t& SubFrameTitle::achievementBits()
{
    static std::uint32_t bits = 0;
    return bits;
}

void SubFrameTitle::onDrawBack()
{
    // Both tests are needed: once a scene is chosen the step moves on while the menu may still be
    // open, and the cursor must then stay untouched.
    if (step_ == FLOWCHART_PAGE && menuFlowchart_.isOpen()) {
        menuFlowchart_.updateFocusCursor();
    }
}

bool SubFrameTitle::onTouchMove(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count)
{
    if (count < 1) {
        return false;
    }
    if (menuPicture_.isOpen()) {
        return menuPicture_.onTouchMoveAll(xs, ys, count);
    }
    // An open flowchart claims the move without handling it here; with neither page open the move
    // is reported as unused.
    return menuFlowchart_.isOpen();
}

bool SubFrameTitle::onWheel(float value)
{
    if (!menuPicture_.isOpen() && menuFlowchart_.isOpen()) {
        return menuFlowchart_.zoomByWheel(value);
    }
    return false;
}

menu::MenuBase* SubFrameTitle::findMenuByLayout(const std::string& name)
{
    menu::MenuBase* const order[] = {&menuCommonBg_, &menuTitle_,      &menuConfig_, &menuLoad_,      &menuGallery_,
                                     &menuPicture_,  &menuMovie_,      &menuMusic_,  &menuFlowchart_, &menuTalvek_,
                                     &menuWeapon_,   &menuEndingList_, &menuLibrary_};
    // Compares the name each menu reports for itself. A layout without a menu in this list gives
    // null, so callers have to test the result.
    for (menu::MenuBase* candidate : order) {
        if (candidate->layoutName() == name) {
            return candidate;
        }
    }
    return nullptr;
}

// Steps that are not pages give null: 25 finds the talvek entry, 24 finds nothing. updatePage uses
// the result untested and so must be called with a page step.
const SubFrameTitle::PageEntry* SubFrameTitle::pageByStep(std::int32_t stepNo)
{
    for (const PageEntry& page : pages_) {
        if (page.step == stepNo) {
            return &page;
        }
    }
    return nullptr;
}

const SubFrameTitle::PageEntry* SubFrameTitle::pageByName(const std::string& name)
{
    for (const PageEntry& page : pages_) {
        if (name == page.name) {
            return &page;
        }
    }
    return nullptr;
}

// The gallery is not in the table, so it may be open while this returns false; waitPagesClosed
// relies on that.
bool SubFrameTitle::anyPageOpen() const
{
    for (const PageEntry& page : pages_) {
        if (page.menu->isOpen()) {
            return true;
        }
    }
    return false;
}

} // namespace mirel::app::frame::title
