#include "game/app/krkrz/transition/KagCrossfadeOverlay.h"

namespace mirel::app::krkrz {

KagCrossfadeOverlay& KagCrossfadeOverlay::instance()
{
    static KagCrossfadeOverlay overlay;
    return overlay;
}

void KagCrossfadeOverlay::switchOff()
{
    shown_ = false;
    // A copy: the listener may install the next one.
    if (const EndListener listener = listener_) {
        listener();
    }
}

void KagCrossfadeOverlay::reset()
{
    *this = KagCrossfadeOverlay();
}

} // namespace mirel::app::krkrz
