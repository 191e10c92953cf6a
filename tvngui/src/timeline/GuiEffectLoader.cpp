/*
 * Ignores the path and answers null, which callers must test for.
 */
#include "GuiEffectLoader.h"

namespace tvn::gui {

std::shared_ptr<GuiEffect> GuiEffectLoader::load(const char* /*path*/)
{
    return nullptr;
}

} // namespace tvn::gui
