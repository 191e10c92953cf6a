// The sign-in run: steps 0 (waiting for a request), 1 (the store's sign-in)
// and 4 (handing the result over). A step goes on to the next in the same
// call; only the store's answer is waited for across frames.
#include "dravel/fw/online/OnlineServices.h"
#include "hiscore/HiScore.h"

namespace dravel::fw::online {

void HiScoreSigner::requestSignIn()
{
    // A run under way signs the same player in: the request is that run.
    if (!busy_) {
        signInRequested_ = true;
    }
}

int HiScoreSigner::signIn()
{
    switch (step_) {
    case 0:
        if (!signInRequested_) {
            return 0;
        }
        signInRequested_ = false;
        if (configText_.empty()) {
            return 0;
        }
        step_ = 1;
        busy_ = true;
        [[fallthrough]];
    case 1:
        if (hiscore::IHiScore* impl = hiscore::getImpl()) {
            const int result = impl->signIn();
            hiscore::log("signIn: ret=%d\n", result);
            if (result == 0) {
                return 0;
            }
            result_ = result;
        } else {
            hiscore::log("signIn: no instance\n");
            result_ = hiscore::kErrorSignerNoImplementation;
        }
        step_ = 4;
        [[fallthrough]];
    default: {
        const int result = result_;
        step_ = 0;
        result_ = 0;
        busy_ = false;
        return result;
    }
    }
}

} // namespace dravel::fw::online
