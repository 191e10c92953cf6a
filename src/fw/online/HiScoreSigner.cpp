// The sign-in run: steps 0 (waiting for a request), 1 (the store's sign-in)
// and 4 (handing the result over).
#include "dravel/fw/online/OnlineServices.h"
#include "hiscore/HiScore.h"

namespace dravel::fw::online {

int HiScoreSigner::signIn()
{
    switch (step_) {
    case 0:
        if (signInRequested_) {
            signInRequested_ = false;
            if (!configText_.empty()) {
                step_ = 1;
                busy_ = true;
            }
        }
        return 0;
    case 1:
        if (hiscore::IHiScore* impl = hiscore::getImpl()) {
            const int result = impl->signIn();
            hiscore::log("signIn: ret=%d\n", result);
            if (result != 0) {
                result_ = result;
                step_ = 4;
            }
        } else {
            hiscore::log("signIn: no instance\n");
            result_ = hiscore::kErrorSignerNoImplementation;
            step_ = 4;
        }
        return 0;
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
