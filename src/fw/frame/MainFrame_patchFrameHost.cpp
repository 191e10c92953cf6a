// The root frame as the patch sub-frame sees it (patch::PatchFrameHost).
#include "fw/frame/MainFrame_local.h"

#include "purchase/Client.h"

namespace dravel::fw::frame {

bool MainFrameLocal::PatchFrameHostImpl::isOfflineApplication() const
{
    return frame.serverClient().isOfflineApplication();
}

std::string MainFrameLocal::PatchFrameHostImpl::purchaseServerAddress() const
{
    return frame.serverClient().environment().getPurchaseServerAddress();
}

int MainFrameLocal::PatchFrameHostImpl::openSession()
{
    return purchase::Client::instance().openSession();
}

int MainFrameLocal::PatchFrameHostImpl::checkConnection()
{
    // Operation 0 asks nothing and reads nothing: only that the server answers.
    const auto nothing = [] {};
    return purchase::Client::instance().runTask(0, nothing, nothing);
}

} // namespace dravel::fw::frame

namespace dravel::fw::frame::patch {

PatchFrameHost* rootPatchFrameHost(FrameBase& frame)
{
    FrameBase* root = &frame;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    auto* main = dynamic_cast<MainFrameLocal*>(root);
    return main != nullptr ? &main->patchFrameHost_ : nullptr;
}

} // namespace dravel::fw::frame::patch
