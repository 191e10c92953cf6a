// What the patch and expansion-data stand-ins already do for real: they ask
// the root's version checker for patch information before their scripts run.
#include "fw/frame/StandInSubFrames.h"

#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/frame/MainFrame.h"
#include "dravel/fw/frame/VersionChecker.h"
#include "dravel/fw/util/LogOutput.h"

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

int obb::SubFrameDownloadObb::onUpdate(float dt)
{
    if (!patchInfoAnswered_) {
        const int answer = requestPatchInfo(*this);
        if (answer == 0) {
            return 0;
        }
        patchInfoAnswered_ = true;
        if (answer == VersionChecker::kNoPatchInformation) {
            buildPatchUrlsFromDiscoveryFile();
        }
    }
    return ScriptedSubFrame::onUpdate(dt);
}

void obb::SubFrameDownloadObb::buildPatchUrlsFromDiscoveryFile()
{
    VersionChecker* checker = rootVersionChecker(*this);
    if (discoveryFile_.empty() || checker == nullptr) {
        return;
    }
    util::ConfigFile environment("discovery");
    environment.setPath(discoveryFile_);
    if (!environment.load()) {
        debugPrint("SubFrameDownloadObb: no local discovery file <%s>\n", discoveryFile_.c_str());
        return;
    }
    checker->buildPatchUrls(environment);
}

} // namespace dravel::fw::frame
