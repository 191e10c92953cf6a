#pragma once
// Gives a test's GUI manager one font, "sans" (DejaVu Sans from the system,
// served through the in-memory files), so text nodes of that font measure.
#include <fstream>
#include <iterator>

#include "../../../../tvngui/src/font/GuiFontManager.h"
#include "../../../tvngui/manager/GuiManagerTestSeam.h"

namespace dravel::test::menus {

inline void installSansFont(tvn::gui::GuiManager& manager, MemoryFileAccess& files)
{
    std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    files.files["/fonts/sans.ttf"] = {std::istreambuf_iterator<char>(font), {}};
    files.files["/fonts/Font.cfg"] =
        "<Config><FontParamList><FontParam><Label>sans</Label><File>sans.ttf</File>"
        "</FontParam></FontParamList></Config>";
    manager.getFontManager()->initialize();
    manager.getFontManager()->loadFontConfigByName("/fonts/Font.cfg", 0);
}

} // namespace dravel::test::menus
