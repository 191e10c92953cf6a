#include "tvn/gui/GuiMenu.h"

namespace tvn::gui {

void GuiMenu::setSectionLayers(GuiWidget* landscape, GuiWidget* portrait)
{
    landscape_.reset(landscape);
    portrait_.reset(portrait);
}

GuiWidget* GuiMenu::getCurrentLayer() const
{
    switch (currentSection_) {
    case kLandscape:
        return landscape_.get();
    case kPortrait:
        return portrait_.get();
    default:
        return nullptr;
    }
}

} // namespace tvn::gui
