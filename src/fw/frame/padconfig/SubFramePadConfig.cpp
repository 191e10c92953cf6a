/*
 * Runs the pad-configuration menu as a boot step of its own, from database start-up to database
 * replacement. onInitialize and onTerminate are step machines: a finished step runs on into the
 * next within the same call, while a 0 keeps the step number so that the next call resumes there.
 * Each resets the other's counter at its end, which lets the same object be entered again.
 */
#include "fw/frame/padconfig/SubFramePadConfig.h"

#include "dravel/fw/db/Database.h"
#include "dravel/fw/menu/MenuApi.h"
#include "fw/frame/SystemFrameHost.h"
#include "tvn/gui/GuiManager.h"

namespace dravel::fw::frame::padconfig {

int SubFramePadConfig::onInitialize()
{
    if (host_ == nullptr) {
        host_ = rootSystemFrameHost(*this);
    }
    if (host_ == nullptr) {
        return 0;
    }
    for (;;) {
        switch (initstep_) {
        case 0: {
            db::Database* database = db::Database::getInstance();
            // No database instance counts as nothing to set up: the step moves on instead of
            // waiting.
            if (database != nullptr &&
                database_.update(*database, host_->userDataDirectory(), host_->saveStorageReliable()) == 0) {
                return 0;
            }
            initstep_ = 1;
            break;
        }
        case 1:
        case 2:
            if (host_->loadSystemFlags() == 0) {
                return 0;
            }
            initstep_ = 3;
            break;
        case 3:
            host_->applyMediaMode();
            if (host_->systemGuiManager() != nullptr) {
                setupSystemGui();
            }
            initstep_ = 4;
            break;
        case 4:
            if (menu::MenuApi::initialize() <= 0) {
                return 0;
            }
            // Loaded by the manager itself, not listed for unloading here:
            // the layout stays for the debug boot menu's next visit.
            if (tvn::gui::GuiManager* gui = host_->systemGuiManager()) {
                gui->setBehavior(this);
                gui->loadMenu("padconfig.xml");
            }
            initstep_ = 5;
            break;
        default:
            menuid_ = menu::MenuApi::openPadConfig();
            uncoverScreen();
            termstep_ = 0;
            return 1;
        }
    }
}

int SubFramePadConfig::onUpdate(float dt)
{
    menu::MenuApi::update(dt);
    // Asks about the whole menu system, not menuid_, so another system menu still open holds the
    // frame too.
    return menu::MenuApi::isEmpty() ? 1 : 0;
}

int SubFramePadConfig::onTerminate()
{
    for (;;) {
        switch (termstep_) {
        case 0:
            if (menu::MenuApi::terminate() <= 0) {
                return 0;
            }
            termstep_ = 1;
            break;
        case 1:
            if (tvn::gui::GuiManager* gui = host_ != nullptr ? host_->systemGuiManager() : nullptr) {
                // The manager was given this frame in step 4 of onInitialize; the pointer is taken
                // back so that it does not outlast the frame.
                gui->setBehavior(nullptr);
                gui->reset();
            }
            termstep_ = 2;
            break;
        case 2:
            // A 0 repeats this step on the next call, so the database is not destroyed below
            // before terminate() has reported its end.
            if (db::Database* database = db::Database::getInstance();
                database != nullptr && database->terminate() == 0) {
                return 0;
            }
            termstep_ = 3;
            break;
        default:
            // The logo sets the fresh database up again on the way to the game.
            db::Database::destroy();
            db::Database::create();
            coverScreen();
            initstep_ = 0;
            if (host_ != nullptr) {
                host_->clearWaitsAndMarks();
            }
            return 1;
        }
    }
}

} // namespace dravel::fw::frame::padconfig
