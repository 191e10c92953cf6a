#pragma once
// What the account sub-frame reads of the root frame: the offline switch,
// the system GUI and the external account manager. The root frame answers
// through its own implementation; tests hand the sub-frame one of theirs.
namespace tvn::gui {
class GuiManager;
} // namespace tvn::gui

namespace dravel::fw::frame {
class ExternalAccountManager;
class FrameBase;
} // namespace dravel::fw::frame

namespace dravel::fw::frame::account {

class AccountFrameHost {
public:
    virtual bool isOfflineApplication() const = 0;
    // Null before the GUI exists: the GUI steps are then skipped.
    virtual tvn::gui::GuiManager* systemGuiManager() = 0;
    virtual ExternalAccountManager& externalAccounts() = 0;

protected:
    ~AccountFrameHost() = default;
};

// The root frame's host for a sub-frame below it; null when the chain's root
// is not the engine's root frame.
AccountFrameHost* rootAccountFrameHost(FrameBase& frame);

} // namespace dravel::fw::frame::account
