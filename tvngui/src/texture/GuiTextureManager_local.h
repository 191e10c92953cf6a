#pragma once
// What the texture manager's split files share and no user sees.
#include "TextureFileProbe.h"

namespace tvn::gui {

class GuiServices;

// The owner's values texture file names are formed from; the loaders read
// them without a lock (they are set before textures are requested).
TextureNameContext textureNameContextOf(const GuiServices& owner);

} // namespace tvn::gui
