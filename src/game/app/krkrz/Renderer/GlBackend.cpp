#include "game/app/krkrz/Renderer/GlBackend.h"

#include "game/app/krkrz/Renderer/NullGlBackend.h"

namespace mirel::app::krkrz {

GlBackend& GlBackend::nullBackend()
{
    return NullGlBackend::instance();
}

void GlBackend::install(GlBackend* backend)
{
    installed_ = backend != nullptr ? backend : &NullGlBackend::instance();
}

} // namespace mirel::app::krkrz
