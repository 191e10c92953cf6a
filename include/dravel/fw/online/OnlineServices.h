#pragma once
// The online services the root frame owns and steps every frame: analytics,
// purchases, the achievements sign-in and the maintenance check (the version
// checker is dravel/fw/frame/VersionChecker.h, the external account links
// fw/frame/ExternalAccountManager.h).
//
// Stand-ins: the online account and store session work plugs in here. Those
// services do not exist yet (the player runs as an offline application), so
// each of them only keeps what the root frame hands it and its per-frame step
// does nothing. The achievements sign-in, analytics (AdManager.h) and the
// lobby keep-alive (PurchaseManager.h) are real.
#include <cstdint>
#include <string>

#include "dravel/fw/online/AdManager.h"
#include "dravel/fw/online/PurchaseManager.h"

namespace dravel::fw::online {

// Drives the store implementation's sign-in from the frame update when asked.
class HiScoreSigner {
public:
    // The root frame's achievements configuration text: without one there is
    // nothing to sign in for.
    explicit HiScoreSigner(const std::string& configText) : configText_(configText) {}
    virtual ~HiScoreSigner() = default;

    // A request while a run is under way joins that run.
    void requestSignIn();
    // Stand-in of the store session work's request and busy flags: a sign-in
    // is pending while it is asked for and until its run has ended.
    bool isSignInRequested() const { return signInRequested_; }
    bool isBusy() const { return busy_; }
    // Called every frame: 0, except on the call that ends a run, which
    // answers the run's result (-14055 without an implementation).
    int signIn();

private:
    const std::string& configText_;
    int step_ = 0;
    int result_ = 0;
    bool signInRequested_ = false;
    bool busy_ = false;
};

class MaintenanceChecker {
public:
    void update() {}
};

} // namespace dravel::fw::online
