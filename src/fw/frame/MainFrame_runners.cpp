// The root frame's sub-frame runners and creators: one of each per boot
// sub-frame, all over the generic machines of FrameBase.
#include "dravel/fw/frame/MainFrame.h"

#include <new>

#include "dravel/fw/frame/account/SubFrameAccount.h"
#include "dravel/fw/frame/debugtop/SubFrameDebugTop.h"
#include "dravel/fw/frame/getest/SubFrameGeTest.h"
#include "dravel/fw/frame/kuvlogin/SubFrameKuvLogin.h"
#include "dravel/fw/frame/logo/SubFrameLogo.h"
#include "dravel/fw/frame/obb/SubFrameDownloadObb.h"
#include "dravel/fw/frame/padconfig/SubFramePadConfig.h"
#include "dravel/fw/frame/patch/SubFramePatch.h"
#include "dravel/fw/frame/standby/SubFrameStandby.h"
#include "fw/frame/application/SubFrameFLApplication.h"

namespace dravel::fw::frame {
namespace {

// The nothrow form: a failed allocation yields null, which the creator
// retries on its next call instead of throwing out of the main loop.
template <class SubFrame>
FrameBase* allocate()
{
    return new (std::nothrow) SubFrame();
}

const std::array<FrameBase::SubFrameCreator, kSubFrameKindCount>& builtInCreators()
{
    static const std::array<FrameBase::SubFrameCreator, kSubFrameKindCount> creators = {
        allocate<standby::SubFrameStandby>,       allocate<debugtop::SubFrameDebugTop>,
        allocate<logo::SubFrameLogo>,             allocate<obb::SubFrameDownloadObb>,
        allocate<patch::SubFramePatch>,           allocate<kuvlogin::SubFrameKuvLogin>,
        allocate<account::SubFrameAccount>,       allocate<application::SubFrameFLApplication>,
        allocate<getest::SubFrameGeTest>,         allocate<padconfig::SubFramePadConfig>,
    };
    return creators;
}

} // namespace

const FrameBase::SubFrameCreator& MainFrame::subFrameCreator(SubFrameKind kind) const
{
    const std::size_t index = subFrameKindIndex(kind);
    const SubFrameCreator& replaced = subFrameFactories_.at(index);
    return replaced ? replaced : builtInCreators().at(index);
}

void MainFrame::setSubFrameFactory(SubFrameKind kind, SubFrameCreator factory)
{
    subFrameFactories_.at(subFrameKindIndex(kind)) = std::move(factory);
}

int MainFrame::runSubFrameStandby(double dt) { return runSubFrame(subFrameCreator(SubFrameKind::Standby), dt); }
int MainFrame::runSubFrameDebugTop(double dt) { return runSubFrame(subFrameCreator(SubFrameKind::DebugTop), dt); }
int MainFrame::runSubFrameLogo(double dt) { return runSubFrame(subFrameCreator(SubFrameKind::Logo), dt); }
int MainFrame::runSubFrameDownloadObb(double dt)
{
    return runSubFrame(subFrameCreator(SubFrameKind::DownloadObb), dt);
}
int MainFrame::runSubFramePatch(double dt) { return runSubFrame(subFrameCreator(SubFrameKind::Patch), dt); }
int MainFrame::runSubFrameKuvLogin(double dt) { return runSubFrame(subFrameCreator(SubFrameKind::KuvLogin), dt); }
int MainFrame::runSubFrameAccount(double dt) { return runSubFrame(subFrameCreator(SubFrameKind::Account), dt); }
int MainFrame::runSubFrameApplication(double dt)
{
    return runSubFrame(subFrameCreator(SubFrameKind::Application), dt);
}
int MainFrame::runSubFrameGeTest(double dt) { return runSubFrame(subFrameCreator(SubFrameKind::GeTest), dt); }
int MainFrame::runSubFramePadConfig(double dt) { return runSubFrame(subFrameCreator(SubFrameKind::PadConfig), dt); }

int MainFrame::createSubFrameStandby() { return createSubFrame(subFrameCreator(SubFrameKind::Standby)); }
int MainFrame::createSubFrameDebugTop() { return createSubFrame(subFrameCreator(SubFrameKind::DebugTop)); }
int MainFrame::createSubFrameLogo() { return createSubFrame(subFrameCreator(SubFrameKind::Logo)); }
int MainFrame::createSubFrameDownloadObb() { return createSubFrame(subFrameCreator(SubFrameKind::DownloadObb)); }
int MainFrame::createSubFramePatch() { return createSubFrame(subFrameCreator(SubFrameKind::Patch)); }
int MainFrame::createSubFrameKuvLogin() { return createSubFrame(subFrameCreator(SubFrameKind::KuvLogin)); }
int MainFrame::createSubFrameAccount() { return createSubFrame(subFrameCreator(SubFrameKind::Account)); }
int MainFrame::createSubFrameApplication() { return createSubFrame(subFrameCreator(SubFrameKind::Application)); }
int MainFrame::createSubFrameGeTest() { return createSubFrame(subFrameCreator(SubFrameKind::GeTest)); }
int MainFrame::createSubFramePadConfig() { return createSubFrame(subFrameCreator(SubFrameKind::PadConfig)); }

} // namespace dravel::fw::frame
