// The root frame's sub-frame runners and creators: one of each per boot
// sub-frame, all over the generic machines of FrameBase.
#include "fw/frame/MainFrame_local.h"

#include <new>

#include "fw/frame/StandInSubFrames.h"
#include "fw/frame/account/SubFrameAccount.h"
#include "fw/frame/debugtop/SubFrameDebugTop.h"
#include "fw/frame/getest/SubFrameGeTest.h"
#include "fw/frame/logo/SubFrameLogo.h"
#include "fw/frame/obb/SubFrameDownloadObb.h"
#include "fw/frame/padconfig/SubFramePadConfig.h"
#include "fw/frame/patch/SubFramePatch.h"
#include "fw/frame/application/SubFrameFLApplication.h"
#include "fw/frame/standby/SubFrameStandby.h"

namespace dravel::fw::frame {
namespace {

// The nothrow form: a failed allocation yields null, which the creator
// retries on its next call instead of throwing out of the main loop.
template <class SubFrame>
FrameBase* allocate()
{
    return new (std::nothrow) SubFrame();
}

// The built-in creators, looked up by subFrameKindIndex, so their order must follow those indices:
// two swapped entries would still compile and create the wrong sub-frame. A missing entry would
// also compile, leaving an empty creator at the end of the array. The table is built on the first
// call and lives until the program ends, which lets callers keep references into it.
const std::array<FrameBase::SubFrameCreator, kSubFrameKindCount>& builtInCreators()
{
    static const std::array<FrameBase::SubFrameCreator, kSubFrameKindCount> creators = {
        allocate<standby::SubFrameStandby>, allocate<debugtop::SubFrameDebugTop>,
        allocate<logo::SubFrameLogo>,       allocate<obb::SubFrameDownloadObb>,
        allocate<patch::SubFramePatch>,     allocate<kuvlogin::SubFrameKuvLogin>,
        allocate<account::SubFrameAccount>, allocate<application::SubFrameFLApplication>,
        allocate<getest::SubFrameGeTest>,   allocate<padconfig::SubFramePadConfig>,
    };
    return creators;
}

} // namespace

// A factory set for the kind wins over the built-in creator; an empty slot falls back to the
// table. The result refers to the slot itself or to the static table, so a reference to a slot
// sees a later setSubFrameFactory. An index outside the arrays throws from at().
const FrameBase::SubFrameCreator& MainFrameLocal::subFrameCreator(SubFrameKind kind) const
{
    const std::size_t index = subFrameKindIndex(kind);
    const SubFrameCreator& replaced = subFrameFactories_.at(index);
    return replaced ? replaced : builtInCreators().at(index);
}

// Replaces the creator of one kind and leaves the others as they are. An empty factory brings the
// built-in creator back. As the runners and creators look theirs up on each call, the change
// counts from the next call on.
void MainFrameLocal::setSubFrameFactory(SubFrameKind kind, SubFrameCreator factory)
{
    subFrameFactories_.at(subFrameKindIndex(kind)) = std::move(factory);
}

int MainFrameLocal::runSubFrameStandby(double dt)
{
    // The creator is handed over on each call, whether or not a sub-frame is already in place;
    // runSubFrame decides when to use it, and its result goes back to the caller unchanged.
    return runSubFrame(subFrameCreator(SubFrameKind::Standby), dt);
}
int MainFrameLocal::runSubFrameDebugTop(double dt)
{
    return runSubFrame(subFrameCreator(SubFrameKind::DebugTop), dt);
}
int MainFrameLocal::runSubFrameLogo(double dt)
{
    return runSubFrame(subFrameCreator(SubFrameKind::Logo), dt);
}
int MainFrameLocal::runSubFrameDownloadObb(double dt)
{
    return runSubFrame(subFrameCreator(SubFrameKind::DownloadObb), dt);
}
int MainFrameLocal::runSubFramePatch(double dt)
{
    return runSubFrame(subFrameCreator(SubFrameKind::Patch), dt);
}
int MainFrameLocal::runSubFrameKuvLogin(double dt)
{
    return runSubFrame(subFrameCreator(SubFrameKind::KuvLogin), dt);
}
int MainFrameLocal::runSubFrameAccount(double dt)
{
    return runSubFrame(subFrameCreator(SubFrameKind::Account), dt);
}
int MainFrameLocal::runSubFrameApplication(double dt)
{
    return runSubFrame(subFrameCreator(SubFrameKind::Application), dt);
}
int MainFrameLocal::runSubFrameGeTest(double dt)
{
    // With a factory set for GeTest, this call and createSubFrameGeTest both use it, while the
    // other kinds keep their own creators.
    return runSubFrame(subFrameCreator(SubFrameKind::GeTest), dt);
}
int MainFrameLocal::runSubFramePadConfig(double dt)
{
    return runSubFrame(subFrameCreator(SubFrameKind::PadConfig), dt);
}

int MainFrameLocal::createSubFrameStandby()
{
    // Takes the creator by the same lookup as the runner of this kind, so a replaced factory holds
    // for both ways in. No time step is passed, as this only asks for the creation.
    return createSubFrame(subFrameCreator(SubFrameKind::Standby));
}
int MainFrameLocal::createSubFrameDebugTop()
{
    return createSubFrame(subFrameCreator(SubFrameKind::DebugTop));
}
int MainFrameLocal::createSubFrameLogo()
{
    return createSubFrame(subFrameCreator(SubFrameKind::Logo));
}
int MainFrameLocal::createSubFrameDownloadObb()
{
    return createSubFrame(subFrameCreator(SubFrameKind::DownloadObb));
}
int MainFrameLocal::createSubFramePatch()
{
    return createSubFrame(subFrameCreator(SubFrameKind::Patch));
}
int MainFrameLocal::createSubFrameKuvLogin()
{
    return createSubFrame(subFrameCreator(SubFrameKind::KuvLogin));
}
int MainFrameLocal::createSubFrameAccount()
{
    return createSubFrame(subFrameCreator(SubFrameKind::Account));
}
int MainFrameLocal::createSubFrameApplication()
{
    return createSubFrame(subFrameCreator(SubFrameKind::Application));
}
int MainFrameLocal::createSubFrameGeTest()
{
    return createSubFrame(subFrameCreator(SubFrameKind::GeTest));
}
int MainFrameLocal::createSubFramePadConfig()
{
    // The last entry of the table. A further kind needs its creator there at its own index,
    // besides its runner and its creating method here.
    return createSubFrame(subFrameCreator(SubFrameKind::PadConfig));
}

} // namespace dravel::fw::frame
