/*
 * Loads the system GUI, runs one account link at a time until it succeeds, then takes the GUI down
 * again. Initialise, update and terminate each keep their own step counter and return 0 while
 * unfinished, so the next call resumes at the saved step. The choice between online and offline is
 * made once, in onInitialize, and the other two follow online_, which is true only once a host was
 * found.
 */
#include "fw/frame/account/SubFrameAccount.h"

#include <iterator>

#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "fw/frame/ExternalAccountManager.h"
#include "fw/frame/account/AccountFrameHost.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiManager.h"

namespace dravel::fw::frame::account {

int SubFrameAccount::onInitialize()
{
    if (host_ == nullptr) {
        host_ = rootAccountFrameHost(*this);
    }
    if (host_ == nullptr) {
        return 0;
    }
    for (;;) {
        switch (initstep_) {
        case 0:
            online_ = !host_->isOfflineApplication();
            if (online_) {
                setupSystemGui();
            }
            initstep_ = online_ ? 1 : 2;
            break;
        case 1:
            // Until the menu API is ready the step stays at 1, so setupSystemGui is not run again
            // by the next call.
            if (menu::MenuApi::initialize() <= 0) {
                return 0;
            }
            if (tvn::gui::GuiManager* gui = host_->systemGuiManager()) {
                gui->setBehavior(this);
                loadMenus(kLayouts, static_cast<int>(std::size(kLayouts)));
            }
            if (vfx::VfxManager* effects = vfx::VfxManager::getInstance()) {
                effects->fadeIn(0.0f, orlet::OlQID());
            }
            initstep_ = 2;
            break;
        default:
            return 1;
        }
    }
}

int SubFrameAccount::onUpdate(float)
{
    switch (updatestep_) {
    case 0:
        if (!online_) {
            // Any value other than 0 and 1 means finished; 7 lands in the default case, which
            // keeps answering 1.
            updatestep_ = 7;
            return 1;
        }
        // Cleared before the request, so an answer delivered from inside requestLinks is not
        // overwritten.
        linkresult_ = 0;
        // 0 is reserved in linkresult_ for "no answer yet", so a result of 0 or 5 is stored as 1
        // and only negative ones keep their value. The callback captures this, so the sub-frame
        // must outlive the request.
        host_->externalAccounts().requestLinks([this](int result) { linkresult_ = result < 0 ? result : 1; },
                                               kStoreAccountMask);
        updatestep_ = 1;
        return 0;
    case 1:
        if (linkresult_ < 0) {
            // The manager's own dialogs told the player; the link is asked
            // for again on the next call.
            linkresult_ = 0;
            updatestep_ = 0;
        } else if (linkresult_ > 0) {
            updatestep_ = 7;
        }
        return 0;
    default:
        return 1;
    }
}

int SubFrameAccount::onTerminate()
{
    for (;;) {
        switch (termstep_) {
        case 0:
            // Offline nothing was loaded, so both teardown steps are skipped.
            if (!online_) {
                termstep_ = 2;
                break;
            }
            if (menu::MenuApi::terminate() <= 0) {
                return 0;
            }
            unloadMenus();
            termstep_ = 1;
            break;
        case 1:
            if (vfx::VfxManager* effects = vfx::VfxManager::getInstance()) {
                effects->resetFade();
            }
            if (tvn::gui::GuiManager* gui = host_->systemGuiManager()) {
                // The GUI holds a pointer to this object since onInitialize; it is withdrawn
                // before the sub-frame can go away.
                gui->setBehavior(nullptr);
                gui->reset();
                gui->setStoredInt(savedGuiValue_);
            }
            termstep_ = 2;
            break;
        default:
            return 1;
        }
    }
}

} // namespace dravel::fw::frame::account
