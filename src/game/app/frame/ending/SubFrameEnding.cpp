// The ending frame's start-up (fade, layout load and open, music prepared),
// its teardown and the GUI events of its staff-roll layout.
#include "game/app/frame/ending/SubFrameEnding.h"

#include <cstdio>

#include "dravel/fw/debug/EventTrace.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/util/GameLog.h"
#include "game/app/vfx/VfxManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTransitionManager.h"

namespace mirel::app::frame::ending {
namespace {

MainFrame* gameFrame()
{
    return MainFrame::instance;
}

// Null when there is no root frame, so callers test one pointer for both cases.
tvn::gui::GuiManager* endingGui()
{
    return MainFrame::instance != nullptr ? MainFrame::instance->guiManager_ : nullptr;
}

bool fadeLocked()
{
    return MainFrame::instance != nullptr && MainFrame::instance->fadeLocked_;
}

} // namespace

// roles_ points at this object's own role members, so loops can treat the six alike; the pointers
// hold only while the object stays where it is.
SubFrameEnding::SubFrameEnding() : roles_{&role0_, &role1_, &role2_, &role3_, &role4_, &role5_} {}

SubFrameEnding::~SubFrameEnding() = default;

// Without game data the answer is -1, which staffRollIndex turns into roll 0.
std::int32_t SubFrameEnding::endingNumber()
{
    gamedata::cmn::GameDataRoot* common = gamedata::cmn::GameDataRoot::instance();
    return common != nullptr ? gamedata::flowdata::endingNumber(*common) : -1;
}

// Called repeatedly: each call runs one step and returns 0 until the last returns 1, so start-up
// takes at least four calls. Steps 1 and 2 repeat while the menu system or the textures are not
// ready. The last call sets the step back to 0 so that the sequence could run again.
std::int32_t SubFrameEnding::onInitialize()
{
    switch (initStep_) {
    case 0:
        if (vfx::VfxManager* effects = vfx::VfxManager::instance()) {
            // The capture is noted even when the fade is locked; only the fade from black depends
            // on the lock.
            if (effects->hasCapture()) {
                captureCrossfade_ = 1;
            }
            if (!fadeLocked()) {
                effects->fadeFromBlack(kFadeInSeconds);
            }
        }
        initStep_ = 1;
        return 0;
    case 1:
        // An answer of 0 keeps the frame in this step, so the registration and the layout load
        // below happen once, after the menu system is up.
        if (menu::MenuApi::initialize() != 0) {
            if (MainFrame* frame = gameFrame(); frame != nullptr && frame->sysMessageManager_ != nullptr) {
                // Registers this object by raw pointer; onTerminate takes it back.
                frame->sysMessageManager_->setJointBehavior(this);
            }
            const std::int32_t number = endingNumber();
            if (auto* observer = dravel::fw::debug::eventObserver()) observer->onEnding(number);
            staffRollIndex_ = ending::staffRollIndex(number);
            char name[16];
            // The index is 0 to 5, so the name, such as "endroll3", fits the buffer with room to
            // spare. The same name serves for the load here and, as rollLayoutId_, for the open in
            // the next step.
            std::snprintf(name, sizeof name, "endroll%d", staffRollIndex_);
            rollLayoutId_ = orlet::OlQID(name);
            loadMenu(name);
            initStep_ = 2;
        }
        return 0;
    case 2:
        if (tvn::gui::GuiManager* gui = endingGui()) {
            // The layout is opened only after its textures are in. Without a GUI manager the step
            // goes on to the music with nothing opened.
            if (gui->isLoadingTextures()) {
                return 0;
            }
            if (tvn::gui::GuiTransitionManager* transitions = gui->getTransitionManager()) {
                transitions->addOpen(rollLayoutId_, 0, 0.0f);
            }
        }
        prepareEndBgm();
        initStep_ = 3;
        return 0;
    default:
        initStep_ = 0;
        return 1;
    }
}

// Mirrors onInitialize: 0 while working, 1 when done. The first call only moves the step on, and
// the second step repeats until closeAll reports success.
std::int32_t SubFrameEnding::onTerminate()
{
    switch (termStep_) {
    case 0:
        termStep_ = 1;
        return 0;
    case 1:
        if (menu::MenuApi::closeAll() != 0) {
            // Does for every role what onClosedMenu does for one, whether or not its layout
            // reported closing, and comes before unloadMenus so that the roles have let go of
            // their layouts by then.
            for (menu::MenuEndRole* role : roles_) {
                role->onTerm();
                role->releaseLayout();
            }
            // Removes the registration only if it is still this object's, so one made by someone
            // else in the meantime stays.
            if (MainFrame* frame = gameFrame(); frame != nullptr && frame->sysMessageManager_ != nullptr &&
                                                frame->sysMessageManager_->jointBehavior() == this) {
                frame->sysMessageManager_->setJointBehavior(nullptr);
            }
            unloadMenus();
            termStep_ = 2;
        }
        return 0;
    default:
        termStep_ = 0;
        return 1;
    }
}

bool SubFrameEnding::onTouchBegin(const std::int32_t*, const std::int32_t*, std::int32_t, std::int32_t)
{
    // Only records the wish to skip; whether the roll may be skipped is not decided here.
    skipRequested_ = 1;
    return true;
}

void SubFrameEnding::onLoadedMenu(tvn::gui::GuiMenu* layout)
{
    if (layout == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onLoadedMenu : %s", layout->getName().c_str());
    menu::MenuApi::setMenuPriority(layout);
}

void SubFrameEnding::onOpenMenu(tvn::gui::GuiMenu* layout, std::int32_t)
{
    if (layout == nullptr) {
        return;
    }
    // The GUI manager prepared the layout when it loaded it; nothing is left
    // to prepare here.
    MIREL_LOG_INFO("onOpenMenu : %s", layout->getName().c_str());
    // A layout without a matching role still counts as opened and still gets its menu sounds.
    if (menu::MenuEndRole* role = findRole(layout->getName())) {
        role->attachLayout(layout);
    }
    // Any layout opening counts: the roll starts with the first one.
    rollOpened_ = 1;
    menu::MenuSoundPlayer::instance().registerWith(layout);
}

void SubFrameEnding::onClosedMenu(tvn::gui::GuiMenu* layout, std::int32_t)
{
    if (layout == nullptr) {
        return;
    }
    MIREL_LOG_INFO("onClosedMenu : %s", layout->getName().c_str());
    // The role's own clean-up runs before it lets go of the layout, the same order as in
    // onTerminate.
    if (menu::MenuEndRole* role = findRole(layout->getName())) {
        role->onTerm();
        role->releaseLayout();
    }
    // Undoes the registerWith of onOpenMenu, for layouts without a role too.
    menu::MenuSoundPlayer::instance().unregisterFrom(layout);
}

// Compares by layout name and gives null when none of the roles belongs to it, which callers have
// to test for.
menu::MenuEndRole* SubFrameEnding::findRole(const orlet::OlQID& layoutName)
{
    for (menu::MenuEndRole* role : roles_) {
        if (role->layoutId() == layoutName) {
            return role;
        }
    }
    return nullptr;
}

// Asks all the roles, so the caller need not know which roll is being shown.
bool SubFrameEnding::anyRollFinished() const
{
    for (const menu::MenuEndRole* role : roles_) {
        if (role->isRollFinished()) {
            return true;
        }
    }
    return false;
}

} // namespace mirel::app::frame::ending
