#include "game/app/sysmessage/SysMessageManager.h"

#include <cstring>

#include "dravel/fw/debug/EventTrace.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/IGuiManager.h"

namespace mirel::app::sysmessage {
namespace {

bool isMessageLayout(const char* name)
{
    return name != nullptr && std::strcmp(name, SysMessageManager::kLayoutName) == 0;
}

bool isMessageLayout(const tvn::gui::GuiMenu* menu)
{
    return menu != nullptr && isMessageLayout(menu->getName().c_str());
}

} // namespace

std::shared_ptr<SysMessageManager> SysMessageManager::create(tvn::gui::IGuiManager* gui)
{
    auto manager = std::make_shared<SysMessageManager>(gui);
    if (gui != nullptr) {
        gui->setBehavior(manager.get());
        gui->loadResidentMenu(kLayoutFile);
    }
    return manager;
}

SysMessageManager::SysMessageManager(tvn::gui::IGuiManager* gui) : gui_(gui) {}

SysMessageManager::~SysMessageManager()
{
    // The frame behaviour hears nothing of this manager's own teardown.
    joint_ = nullptr;
    if (gui_ != nullptr) {
        if (layoutLoaded_) {
            gui_->unloadMenu(orlet::OlQID(kLayoutName));
        }
        gui_->setBehavior(nullptr);
    }
}

void SysMessageManager::addMessage(const std::string& name, bool unique, float seconds)
{
    if (!accepting_) {
        return;
    }
    if (unique) {
        for (const Message& queued : queue_) {
            if (queued.state == 0 && queued.name.find(name) != std::string::npos) {
                return;
            }
        }
    }
    Message message;
    message.name = name;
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

// The notice menu's open and close animations plug in at states 0 and 3,
// with the waits for them (states 1 and 4); until then both report done at
// once, as for a layout not loaded yet.
bool SysMessageManager::stepMessage(Message& message, float dt)
{
    switch (message.state) {
    case 0:
        if (auto* observer = dravel::fw::debug::eventObserver()) observer->onSystemMessage(message.name);
        message.state = 2;
        return false;
    case 2:
        message.remainingMs -= static_cast<std::int64_t>(dt * 1000.0f);
        if (message.remainingMs <= 0) {
            message.state = 3;
        }
        return false;
    case 3:
        message.state = 5;
        return false;
    default:
        return true;
    }
}

void SysMessageManager::onLoadedMenu(tvn::gui::GuiMenu* menu)
{
    if (joint_ != nullptr) {
        joint_->onLoadedMenu(menu);
    }
    if (isMessageLayout(menu)) {
        layoutLoaded_ = true;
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
}

void SysMessageManager::onClosedMenu(tvn::gui::GuiMenu* menu, std::int32_t index)
{
    if (joint_ != nullptr) {
        joint_->onClosedMenu(menu, index);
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
    if (isMessageLayout(name.c_str())) {
        layoutLoaded_ = false;
    }
}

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
