// The cover the engine sub-frames lift and raise as they hand over.
#include "dravel/fw/frame/FrameBase.h"
#include "dravel/fw/vfx/VfxManager.h"

namespace dravel::fw::frame {

void FrameBase::uncoverScreen()
{
    if (vfx::VfxManager* effects = vfx::VfxManager::getInstance()) {
        effects->fadeIn(0.0f, orlet::OlQID());
    }
}

void FrameBase::coverScreen()
{
    if (vfx::VfxManager* effects = vfx::VfxManager::getInstance()) {
        effects->fadeOut(0.0f, orlet::OlQID());
    }
}

} // namespace dravel::fw::frame
