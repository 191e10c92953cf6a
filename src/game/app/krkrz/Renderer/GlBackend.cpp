#include "game/app/krkrz/Renderer/GlBackend.h"

#include "game/app/krkrz/Renderer/NullGlBackend.h"

namespace mirel::app::krkrz {
namespace {

// Set and read on the GL thread only, as every renderer call is.
GlBackend* gInstalledBackend = nullptr;

} // namespace

GlBackend& GlBackend::current()
{
    return gInstalledBackend != nullptr ? *gInstalledBackend : NullGlBackend::instance();
}

void GlBackend::install(GlBackend* backend)
{
    gInstalledBackend = backend;
}

} // namespace mirel::app::krkrz
