/*
 * Hands out references to two function-local statics, each created on its first call.
 */
#include "GuiDefaults.h"

namespace tvn::gui::GuiDefaults {

const GuiUvRect& fullUvRect()
{
    static const GuiUvRect whole{0.0f, 1.0f, 1.0f, 0.0f};
    return whole;
}

std::int32_t& invalidId()
{
    static std::int32_t id = -1;
    return id;
}

} // namespace tvn::gui::GuiDefaults
