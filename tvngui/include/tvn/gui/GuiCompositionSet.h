#pragma once
// The colour and font sets a GUI manager reads from its composition files;
// text and image nodes name them as groups.
//
// Stand-in: the fields of the composition files plug in here; until then a
// set is only its label.
#include <string>

namespace tvn::gui {

struct GuiColorSet {
    std::string label;
};

struct GuiFontSet {
    std::string label;
};

} // namespace tvn::gui
