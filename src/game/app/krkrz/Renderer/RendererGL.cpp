#include "game/app/krkrz/Renderer/RendererGL.h"

#include <GL/gl.h>

#include "game/app/loader/Loader.h"

namespace mirel::app::krkrz {
namespace {

thread_local bool tGlThread = false;

} // namespace

void RendererGL::clearImageCacheAndFinish()
{
    if (const std::shared_ptr<loader::Loader> instance = loader::Loader::getInstance()) {
        instance->getImageCache().clearCache();
    }
    if (tGlThread) {
        glFlush();
        glFinish();
    }
}

void RendererGL::setGlThread(bool isGlThread)
{
    tGlThread = isGlThread;
}

bool RendererGL::isGlThread()
{
    return tGlThread;
}

} // namespace mirel::app::krkrz
