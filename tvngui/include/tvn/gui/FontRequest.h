#pragma once
// One text queued to a font worker.
//
// Stand-in: the text request with its style and layout values plugs in here.
// Until then a request carries only its text and the text image it fills;
// its worker renders nothing and hands the image back to the GUI thread.
#include <memory>
#include <string>

#include "tvn/gui/GuiTextSprite.h"

namespace tvn::gui {

struct FontRequest {
    std::string text;
    std::shared_ptr<GuiTextSprite> sprite;
};

} // namespace tvn::gui
