#pragma once
// The sheet of pad button images one GUI manager shows in its layouts.
//
// Stand-in: the sheet with its texture and chip rectangles plugs in here;
// until then a sheet is empty.
#include "orlet/OlMemory.h"

namespace tvn::gui {

class GuiManager;

class GuiPadChipSheet : public orlet::OlRefCountedAttr<> {
public:
    explicit GuiPadChipSheet(GuiManager& /*manager*/) {}
};

} // namespace tvn::gui
