// What the patch stand-in already does for real: it asks the root's version
// checker for patch information before its script runs.
#include "fw/frame/StandInSubFrames.h"

#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/frame/VersionChecker.h"

namespace dravel::fw::frame {
namespace {

// The checker of the root frame that hosts `frame`; null when the host is
// not a root frame or has none.
VersionChecker* rootVersionChecker(const FrameBase& frame)
{
    auto* root = dynamic_cast<MainFrame*>(frame.parent());
    return root != nullptr ? root->versionChecker() : nullptr;
}

// 0 while the checker is still asking; without a checker there is no patch
// information to give.
int requestPatchInfo(const FrameBase& frame)
{
    VersionChecker* checker = rootVersionChecker(frame);
    return checker != nullptr ? checker->requestPatchInfo() : VersionChecker::kNoPatchInformation;
}

} // namespace

int patch::SubFramePatch::onUpdate(float dt)
{
    if (!patchInfoAnswered_) {
        if (requestPatchInfo(*this) == 0) {
            return 0;
        }
        patchInfoAnswered_ = true;
    }
    return ScriptedSubFrame::onUpdate(dt);
}

} // namespace dravel::fw::frame
