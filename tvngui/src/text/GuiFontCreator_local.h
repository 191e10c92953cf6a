#pragma once
// The state a GuiFontCreator keeps in types of the library's own: the font
// table its workers borrow faces from and the per-label settings.
#include <map>

#include "GuiFontConfig.h"
#include "tvn/gui/GuiFontCreator.h"
#include "GuiFontTable.h"

namespace tvn::gui {

struct GuiFontCreator::Tables {
    GuiFontTable fonts;
    std::map<orlet::OlQID, FontParam, FontLabelLess> fontParams;
    std::map<orlet::OlQID, PreRenderSets, FontLabelLess> preRender;
};

} // namespace tvn::gui
