#pragma once
// What the menu's own files share beyond its face: the walks over the
// widgets of its sections.
#include "tvn/gui/GuiMenu.h"
#include "GuiMenuSection.h"

namespace tvn::gui {

template <class Fn>
void GuiMenu::eachWidgetPortraitFirst(Fn&& fn) const
{
    for (const auto* section : {portrait_.get(), landscape_.get()}) {
        if (section != nullptr && section->getWidget() != nullptr) {
            fn(*section->getWidget());
        }
    }
}

template <class Fn>
void GuiMenu::eachWidgetLandscapeFirst(Fn&& fn) const
{
    for (const auto* section : {landscape_.get(), portrait_.get()}) {
        if (section != nullptr && section->getWidget() != nullptr) {
            fn(*section->getWidget());
        }
    }
}

} // namespace tvn::gui
