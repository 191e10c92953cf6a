// The OBB mount thread of the boot states: started when the OBB download
// sub-frame ends, polled through the boot fader's mount-finished flag,
// joined by the boot state that waits for it or by the first shutdown step.
#include "fw/frame/MainFrame_local.h"

namespace dravel::fw::frame {

void MainFrameLocal::startObbMountThread()
{
    joinObbMountThread();
    BootFader* fader = bootFader_.get();
    // Stand-in: the OBB packs are mounted here once the OBB download work
    // plugs in; there is nothing to mount yet, so the thread only reports
    // that mounting has finished.
    obbMountThread_ = std::thread([fader] { fader->mountFinished_ = true; });
}

void MainFrameLocal::joinObbMountThread()
{
    if (obbMountThread_.joinable()) {
        obbMountThread_.join();
    }
}

} // namespace dravel::fw::frame
