/*
 * Scans an atlas's sprites in insertion order, so the earliest added wins a shared hash.
 */
#include "GuiAtlasInfo.h"

#include <algorithm>

namespace tvn::gui {

const GuiAtlasSprite* GuiAtlasInfo::findSprite(std::uint32_t nameHash) const
{
    const auto found = std::find_if(sprites_.begin(), sprites_.end(),
                                    [nameHash](const GuiAtlasSprite& sprite) { return sprite.nameHash == nameHash; });
    // The pointer aims into sprites_, so a later addSprite can invalidate it.
    return found != sprites_.end() ? &*found : nullptr;
}

} // namespace tvn::gui
