#include "fw/frame/logo/SubFrameLogo.h"

namespace dravel::fw::frame::logo {

int SubFrameLogo::onUpdate(float dt)
{
    if (skipRequested_) {
        skipRequested_ = false;
        // A skipped logo ends as it would have ended by itself; one scripted
        // to run forever ends with the ordinary 1.
        return script().exitCode != 0 ? script().exitCode : 1;
    }
    const int result = ScriptedSubFrame::onUpdate(dt);
    // Stands in for the minimum display time: one shown frame.
    acceptsSkip_ = true;
    return result;
}

void SubFrameLogo::onSkipRequest(bool flag, bool& handled)
{
    if (flag && acceptsSkip_) {
        requestSkip();
        handled = true;
    }
}

} // namespace dravel::fw::frame::logo
