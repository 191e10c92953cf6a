#pragma once
// Readers of the two composition files. Each reads the XML through the GUI
// file access and appends its labelled sets in file order; sets without a
// label are dropped. A file that does not open or parse adds nothing and
// logs nothing.
#include <functional>
#include <string>
#include <vector>

#include "tvn/gui/GuiCompositionSet.h"

namespace tvn::gui {

void readCompositionColors(const std::string& path, std::vector<GuiColorSet>& sets);
// Each set's id counts the sets in `sets`, which `add` is expected to grow.
void readCompositionFonts(const std::string& path, const std::vector<GuiFontSet>& sets,
                          const std::function<void(const GuiFontSet&)>& add);

} // namespace tvn::gui
