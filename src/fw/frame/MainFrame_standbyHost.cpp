// The root frame as the standby sub-frame's host: the store sign-in, server
// discovery and the server-client face.
#include "fw/frame/MainFrame_local.h"

namespace dravel::fw::frame {

// Gives the standby sub-frame a way to the root frame's services. rootStandbyHost climbs the
// parent links to the host object, whose calls then forward to the root's sign-in helper and
// server query. Requesting a sign-in does not wait for its outcome, so callers poll
// isStoreSignInPending until it turns false.
bool MainFrameLocal::StandbyHostImpl::isOfflineApplication() const
{
    return frame.serverClient().isOfflineApplication();
}

bool MainFrameLocal::StandbyHostImpl::requestStoreSignIn()
{
    if (!frame.storeActive_ || frame.hiscoreSigner_ == nullptr) {
        return false;
    }
    frame.hiscoreSigner_->requestSignIn();
    return true;
}

bool MainFrameLocal::StandbyHostImpl::isStoreSignInPending() const
{
    const online::HiScoreSigner* signer = frame.hiscoreSigner_.get();
    return signer != nullptr && (signer->isSignInRequested() || signer->isBusy());
}

void MainFrameLocal::StandbyHostImpl::setupConductor(responder::ResponderCommon& client)
{
    frame.setupServerQuery(client);
}

int MainFrameLocal::StandbyHostImpl::queryConductor(const char* code, std::string& answer)
{
    ServerQueryResult result;
    const int status = frame.queryServer(code, result);
    // Zero or a negative status leaves the caller's answer untouched.
    if (status > 0) {
        answer = result.answer;
    }
    return status;
}

void MainFrameLocal::StandbyHostImpl::handConductorToVersionChecker()
{
    if (VersionChecker* checker = frame.versionChecker()) {
        frame.setupServerQuery(*checker);
    }
}

} // namespace dravel::fw::frame

namespace dravel::fw::frame::standby {

StandbyHost* rootStandbyHost(FrameBase& frame)
{
    FrameBase* root = &frame;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    // A chain whose topmost frame is not a MainFrameLocal has no host, so callers must expect
    // null.
    auto* main = dynamic_cast<MainFrameLocal*>(root);
    return main != nullptr ? &main->standbyHost_ : nullptr;
}

} // namespace dravel::fw::frame::standby
