/*
 * Queues notices and walks the front one through a small state machine, one update call at a time.
 * The steps that open and close a notice do not finish by themselves: they wait for the
 * kOpenedSeen and kClosedSeen flags on the notice menu, which the GUI events set when the layout
 * reports opened or closed. All queue entries share that one menu, so each show or hide clears its
 * flag before it starts waiting. Without a loaded layout the state machine sets the flags itself.
 * GUI events also pass through here to the joint behaviour, which hears them before the manager
 * reacts.
 */
#include "game/app/sysmessage/SysMessageManager.h"

#include <cstring>

#include "dravel/fw/debug/EventTrace.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSysMessage.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "tvn/gui/GuiWidget.h"
#include "tvn/gui/IGuiManager.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::sysmessage {
namespace {

using mirel::app::menu::MenuSysMessage;

constexpr const char* kNoticeTextName = "txt_sys";
constexpr const char* kNoticeShowLabel = "in_start";
constexpr const char* kNoticeHideLabel = "out_start";
// The notice opens and closes its layout at once; its own animations are
// the show.
constexpr std::int32_t kNoticeTransitionFlags = 0;
constexpr float kNoticeTransitionSeconds = 0.0f;

bool isMessageLayout(const char* name)
{
    return name != nullptr && std::strcmp(name, SysMessageManager::kLayoutName) == 0;
}

// Safe on null, so the event handlers can pass on whatever menu they are given.
bool isMessageLayout(const tvn::gui::GuiMenu* menu)
{
    return menu != nullptr && isMessageLayout(menu->getName().c_str());
}

tvn::gui::GuiTransitionManager* transitionsOf(tvn::gui::GuiMenu& layout)
{
    tvn::gui::GuiManager* manager = layout.getManager();
    return manager != nullptr ? manager->getTransitionManager() : nullptr;
}

// The UISTRING row's text of the name, or the name itself.
std::string noticeText(const std::string& name)
{
    const auto row = gamedata::GameDataUtil::findUistring(name.c_str());
    return row != nullptr ? std::string(row->string()) : name;
}

} // namespace

std::shared_ptr<SysMessageManager> SysMessageManager::create(tvn::gui::IGuiManager* gui)
{
    auto manager = std::make_shared<SysMessageManager>(gui);
    if (gui != nullptr) {
        // Installed before the load, so that onLoadedMenu reaches this manager and the layout gets
        // stored. The GUI manager receives a plain pointer, which the destructor takes back.
        gui->setBehavior(manager.get());
        gui->loadResidentMenu(kLayoutFile);
    }
    return manager;
}

SysMessageManager::SysMessageManager(tvn::gui::IGuiManager* gui) : gui_(gui), menu_(std::make_shared<MenuSysMessage>())
{
}

SysMessageManager::~SysMessageManager()
{
    // The frame behaviour hears nothing of this manager's own teardown.
    joint_ = nullptr;
    // The behaviour is still installed during the unload, so onUnloadedMenu can run while menu_ is
    // alive; it is removed last.
    if (gui_ != nullptr) {
        if (menu_->layout() != nullptr) {
            gui_->unloadMenu(orlet::OlQID(kLayoutName));
        }
    }
    // The queued entries share the menu; it goes with the last of them.
    queue_.clear();
    menu_.reset();
    if (gui_ != nullptr) {
        gui_->setBehavior(nullptr);
    }
}

bool SysMessageManager::isLayoutLoaded() const
{
    return menu_->layout() != nullptr;
}

void SysMessageManager::addMessage(const std::string& name, bool unique, float seconds)
{
    if (!accepting_) {
        return;
    }
    // The test is a substring search in one direction: a waiting "entry_new" holds back "entry",
    // but a waiting "entry" does not hold back "entry_new". A notice that has left state 0 no
    // longer counts, so the same name can be queued again while it is on screen.
    if (unique) {
        for (const Message& queued : queue_) {
            if (queued.state == 0 && queued.name.find(name) != std::string::npos) {
                return;
            }
        }
    }
    Message message;
    message.name = name;
    message.messageMenu = menu_;
    // For example 1.5 seconds gives 1500 ms; zero or a negative time keeps the default.
    if (seconds > 0.0f) {
        message.remainingMs = static_cast<std::int64_t>(seconds * 1000.0f);
    }
    queue_.push_back(std::move(message));
}

void SysMessageManager::update(float dt)
{
    if (!queue_.empty() && stepMessage(queue_.front(), dt)) {
        queue_.pop_front();
    }
}

bool SysMessageManager::stepMessage(Message& message, float dt)
{
    MenuSysMessage* notice = message.messageMenu.get();
    switch (message.state) {
    case 0:
        if (auto* observer = dravel::fw::debug::eventObserver()) observer->onSystemMessage(message.name);
        if (notice != nullptr) {
            // With the flag set here, the fall-through into state 1 moves on to state 2 in this
            // same call.
            if (notice->layout() == nullptr) {
                // Counted down unseen.
                notice->setFlag(MenuSysMessage::kOpenedSeen, true);
            } else {
                showMessage(message);
            }
        }
        message.state = 1;
        [[fallthrough]];
    case 1:
        if (notice == nullptr) {
            return true;
        }
        // Set by onOpenedMenu, or above when there is no layout; the countdown starts only then,
        // so the opening does not use up display time.
        if (notice->hasFlag(MenuSysMessage::kOpenedSeen)) {
            message.state = 2;
        }
        return false;
    case 2:
        // With 3000 ms left and dt 0.5 each call takes off 500, so the sixth call reaches 0 and
        // moves to state 3; the hiding itself begins on the call after that.
        message.remainingMs -= static_cast<std::int64_t>(dt * 1000.0f);
        if (message.remainingMs <= 0) {
            message.state = 3;
        }
        return false;
    case 3:
        if (notice != nullptr) {
            // Asked again here because the layout may have been loaded or unloaded since the
            // notice started.
            if (notice->layout() == nullptr) {
                notice->setFlag(MenuSysMessage::kClosedSeen, true);
            } else {
                hideMessage(message);
            }
        }
        message.state = 4;
        [[fallthrough]];
    case 4:
        if (notice == nullptr) {
            return true;
        }
        // State 5 is only recorded here; the next call reaches the default case, returns true and
        // lets update drop the entry.
        if (notice->hasFlag(MenuSysMessage::kClosedSeen)) {
            message.state = 5;
        }
        return false;
    default:
        return true;
    }
}

// Needs a message with a menu whose layout is loaded, which state 0 checks first. If the widget or
// its text node is not found, the text is skipped but the layout still opens.
void SysMessageManager::showMessage(const Message& message)
{
    MenuSysMessage& notice = *message.messageMenu;
    tvn::gui::GuiMenu& layout = *notice.layout();
    if (tvn::gui::GuiNode* widget = notice.findChild(kLayoutName)) {
        if (tvn::gui::IGuiTextNode* text = menu::MenuApi::findTextNode(widget, kNoticeTextName)) {
            text->setText(noticeText(message.name));
        }
    }
    // The previous notice left this flag set on the shared menu; without clearing it, state 1
    // would pass before this opening is reported. It must come before the open request.
    notice.setFlag(MenuSysMessage::kOpenedSeen, false);
    // Rewinds the widgets' timelines, which an earlier notice may have moved, before the show
    // animation is requested.
    for (tvn::gui::GuiWidget* widget : layout.getWidgets()) {
        widget->resetTimeLines();
    }
    if (tvn::gui::GuiTransitionManager* transitions = transitionsOf(layout)) {
        transitions->addOpen(layout.getName(), kNoticeTransitionFlags, kNoticeTransitionSeconds);
    }
    layout.animateRoots(true, orlet::OlQID(kLayoutName), orlet::OlQID(kNoticeShowLabel), false);
}

void SysMessageManager::hideMessage(const Message& message)
{
    MenuSysMessage& notice = *message.messageMenu;
    tvn::gui::GuiMenu& layout = *notice.layout();
    const tvn::gui::GuiNode* widget = notice.findChild(kLayoutName);
    if (widget != nullptr && widget->isVisible()) {
        // Cleared before the animation is requested, so state 4 waits for this close and not for
        // the one of an earlier notice.
        notice.setFlag(MenuSysMessage::kClosedSeen, false);
        layout.animateRoots(false, orlet::OlQID(kLayoutName), orlet::OlQID(kNoticeHideLabel), false);
        return;
    }
    // Nothing on screen plays the way out (no notice widget, or a layout
    // that loaded while the notice counted down unseen): closed now.
    notice.setFlag(MenuSysMessage::kClosedSeen, true);
    // A layout that is open without a visible notice is still asked to close, but state 4 does not
    // wait for it because the flag is already set.
    if (tvn::gui::GuiTransitionManager* transitions = transitionsOf(layout);
        transitions != nullptr && layout.isOpen()) {
        transitions->addClose(layout.getName(), kNoticeTransitionFlags, kNoticeTransitionSeconds);
    }
}

void SysMessageManager::onLoadedMenu(tvn::gui::GuiMenu* menu)
{
    if (joint_ != nullptr) {
        joint_->onLoadedMenu(menu);
    }
    // From here on layout() is no longer null, so the next notice to start is shown instead of
    // counted down unseen.
    if (isMessageLayout(menu)) {
        menu_->storeLayout(menu);
        menu_->onLoaded();
        menu::MenuApi::setMenuPriority(menu);
    }
}

void SysMessageManager::onPreparedMenu(tvn::gui::GuiMenu* menu)
{
    if (joint_ != nullptr) {
        joint_->onPreparedMenu(menu);
    }
}

void SysMessageManager::onOpenMenu(tvn::gui::GuiMenu* menu, std::int32_t index)
{
    if (joint_ != nullptr) {
        joint_->onOpenMenu(menu, index);
    }
}

void SysMessageManager::onCloseMenu(tvn::gui::GuiMenu* menu)
{
    if (joint_ != nullptr) {
        joint_->onCloseMenu(menu);
    }
}

void SysMessageManager::onOpenedMenu(tvn::gui::GuiMenu* menu)
{
    if (joint_ != nullptr) {
        joint_->onOpenedMenu(menu);
    }
    // Releases a notice waiting in state 1.
    if (isMessageLayout(menu)) {
        menu_->setFlag(MenuSysMessage::kOpenedSeen, true);
    }
}

void SysMessageManager::onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t index)
{
    if (joint_ != nullptr) {
        joint_->onClosedMenu(menu, index);
    }
    // Releases a notice waiting in state 4.
    if (isMessageLayout(menu)) {
        menu_->setFlag(MenuSysMessage::kClosedSeen, true);
    }
}

void SysMessageManager::onUpdateMenuBegin(tvn::gui::GuiMenu* menu)
{
    if (joint_ != nullptr) {
        joint_->onUpdateMenuBegin(menu);
    }
}

void SysMessageManager::onUpdateMenuEnd(tvn::gui::GuiMenu* menu, float step)
{
    if (joint_ != nullptr) {
        joint_->onUpdateMenuEnd(menu, step);
    }
}

void SysMessageManager::onDrawSectionBegin(tvn::gui::GuiMenu* menu)
{
    if (joint_ != nullptr) {
        joint_->onDrawSectionBegin(menu);
    }
}

void SysMessageManager::onDrawSectionEnd(tvn::gui::GuiMenu* menu)
{
    if (joint_ != nullptr) {
        joint_->onDrawSectionEnd(menu);
    }
}

void SysMessageManager::onUnloadedMenu(const orlet::OlQID& name)
{
    if (joint_ != nullptr) {
        joint_->onUnloadedMenu(name);
    }
    // The menu is terminated while it still has its layout, then lets go of it, and the flags of
    // the unloaded layout are dropped. menu_ can be null here once the destructor has reset it.
    if (isMessageLayout(name.c_str()) && menu_ != nullptr) {
        menu_->onTerm();
        menu_->releaseLayout();
        menu_->clearFlags();
    }
}

// Passes on the joint behaviour's answer, or false when there is none; the manager filters no
// input of its own.
bool SysMessageManager::onFilterInput(tvn::gui::GuiMenu* menu, std::uint32_t first, std::uint32_t second)
{
    return joint_ != nullptr && joint_->onFilterInput(menu, first, second);
}

void SysMessageManager::onUnhandledBack()
{
    if (joint_ != nullptr) {
        joint_->onUnhandledBack();
    }
}

} // namespace mirel::app::sysmessage
