#include "fw/frame/logo/SubFrameLogo.h"

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/frame/VersionChecker.h"

namespace dravel::fw::frame::logo {

int SubFrameLogo::onInitialize()
{
    if (auto* root = dynamic_cast<MainFrame*>(parent()); root != nullptr && root->versionChecker() != nullptr) {
        root->versionChecker()->initPatchInfo();
    }
    return ScriptedSubFrame::onInitialize();
}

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
