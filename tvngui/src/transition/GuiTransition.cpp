/*
 * Applies a progress value to a menu's current widget, as opacity or as a slide along one axis.
 * The effects keep no state between calls, so the caller may apply progress values in any order.
 */
#include "GuiTransition.h"

#include <cmath>

#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiWidget.h"

namespace tvn::gui {

void GuiTransition::apply(GuiMenu& /*menu*/, float /*progress*/) const {}

void GuiAlphaTransition::apply(GuiMenu& menu, float progress) const
{
    if (GuiWidget* widget = menu.getCurrentWidget()) {
        widget->getTransform().setOpacity(progress);
    }
}

void GuiSlideTransition::apply(GuiMenu& menu, float progress) const
{
    GuiWidget* widget = menu.getCurrentWidget();
    if (widget == nullptr) {
        return;
    }
    WidgetTransform& transform = widget->getTransform();
    const auto& size = transform.getDesignSize();
    const auto& offset = transform.getOffset();
    // Fast at the hidden end, settling on the resting place.
    const float away = 1.0f - std::sin(progress * 1.5707964f);
    // A 200 wide widget from the left at progress 1/3 has sin = 0.5 and sits at -100. At progress
    // 1 the moving axis ends at 0, whatever its offset was before. An unknown kind moves nothing.
    switch (kind_) {
    case kFromLeft:
        transform.setOffset(-size[0] * away, offset[1]);
        break;
    case kFromRight:
        transform.setOffset(size[0] * away, offset[1]);
        break;
    case kFromTop:
        transform.setOffset(offset[0], -size[1] * away);
        break;
    case kFromBottom:
        transform.setOffset(offset[0], size[1] * away);
        break;
    default:
        break;
    }
}

} // namespace tvn::gui
