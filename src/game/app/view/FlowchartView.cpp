/*
 * Shares the focus between the flowchart and the menu panel beside it. panel_ holds which side has
 * it; focus changes and pad input move it, and notifyMode tells the menu. The menu has its own say
 * through pollAnswer, which overwrites the flag on each input and on leaving. Marks on the
 * elements are set and cleared along with these moves.
 */
#include "game/app/view/FlowchartView.h"
#include "game/app/view/MenuCalls.h"

#include <array>
#include <cstring>
#include <string_view>

#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/ElementHelpers.h"
#include "dravel/fw/view/Frame.h"
#include "dravel/fw/view/FvFocus.h"
#include "dravel/fw/view/Layer.h"
#include "dravel/fw/view/Widget.h"

namespace mirel::app::view {
namespace {

// "se15_btnon".
constexpr std::int32_t kFlowchartFocusSound = 14;

// The panels' own buttons: a move from one of them starts in the panel.
constexpr std::array<std::string_view, 13> kPanelButtons = {
    "btn_picture", "btn_movie", "btn_music", "btn_flowchart", "btn_talvek",   "btn_weapon",   "btn_ending",
    "btn_library", "btn_save",  "btn_load",  "btn_config",    "btn_keyguide", "btn_to_title",
};

bool isPanelButton(tvn::gui::IGuiElement* element)
{
    const std::string_view name = elementName(element);
    for (const std::string_view button : kPanelButtons) {
        if (name == button) {
            return true;
        }
    }
    return false;
}

// A component, widget or layer missing along the way counts as outside the panel.
bool inPanelLayer(const dravel::fw::view::Component* component)
{
    const dravel::fw::view::Widget* widget = component != nullptr ? component->widget() : nullptr;
    const dravel::fw::view::Layer* layer = widget != nullptr ? widget->layer() : nullptr;
    return layer != nullptr && (layer->getName() == "storymenu_h" || layer->getName() == "gallery_h");
}

} // namespace

void FlowchartView::onEnter(dravel::fw::view::Service& /*service*/, View* previous)
{
    // Reset before the early return, so the chart starts with the focus whichever screen came
    // before.
    panel_ = 0;
    const std::string_view from = previous != nullptr ? std::string_view(previous->getName()) : std::string_view();
    // Any name containing "dialog" matches, while the two menus must match exactly. With no
    // previous view the name is empty and the marks stay as they are.
    if (from.find("dialog") == std::string_view::npos && from != "storymenu" && from != "gallery") {
        return;
    }
    for (const dravel::fw::view::FvFocus* record : focusOrder()) {
        markFocus(record->currentTarget, false);
    }
}

void FlowchartView::onLeave(dravel::fw::view::Service& /*service*/, View* /*next*/)
{
    panel_ = pollAnswer() ? 1 : 0;
}

void FlowchartView::onFocusChanged(dravel::fw::view::Service& /*service*/,
                                   dravel::fw::view::Component* /*oldComponent*/, Element* oldTarget,
                                   dravel::fw::view::Component* newComponent, Element* newTarget)
{
    if (oldTarget == newTarget) {
        return;
    }
    moveMarks(oldTarget, newTarget);
    // Gaining the first focus or losing it altogether is silent; the sound needs an element on
    // both ends of the move.
    if (oldTarget != nullptr && newTarget != nullptr) {
        MenuCalls::installed().playSe(kFlowchartFocusSound);
    }
    // The origin depends on the element being left, not the one entered: 0 from a panel button, 1
    // from anything else. It is sent only when the new component lies in a panel layer.
    const std::int32_t origin = isPanelButton(oldTarget) ? 0 : 1;
    notifyFocusChanged(oldTarget, newTarget);
    if (inPanelLayer(newComponent)) {
        notifyMode(origin);
        panel_ = 1;
    }
}

bool FlowchartView::onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler,
                                  Element* element, const InputValue& value)
{
    logViewDebug(__FILE__, __LINE__, "[FlowchartView::onTvnguiInput] %s", elementName(element));
    // Asked afresh before the branches, so a change made by the menu since the last input decides
    // which side handles this one.
    panel_ = pollAnswer() ? 1 : 0;
    if (panel_ != 0) {
        // Clearing the flag here makes this same input end at the bottom with false instead of
        // reaching the base class.
        if (hasAction(value.mask2, 1)) {
            panel_ = 0;
            notifyMode(1);
            markFocus(element, false);
        }
    } else if (hasAction(value.mask2, 3) && inputAllowed(value)) {
        // The opposite move sets the flag, so this same input does go on to the base class below.
        panel_ = 1;
        notifyMode(0);
        markFocus(element, true);
    } else if (hasAction(value.mask2, 6)) {
        // While the chart has the focus this action is swallowed, and the element's mark is left
        // alone.
        return true;
    }
    // Tests the flag as the branches above left it, not as it was when the input arrived.
    if (panel_ != 0) {
        return View::onTvnguiInput(service, handler, element, value);
    }
    markFocus(element, false);
    return false;
}

bool FlowchartView::onUserInput(dravel::fw::view::Service& /*service*/, const InputValue& /*value*/)
{
    // A frame, layer or widget that is not found gives false, the same answer as a hidden one.
    const dravel::fw::view::Frame* frame = findFrame(".*flowchart");
    const dravel::fw::view::Layer* layer = frame != nullptr ? frame->findLayer("flowchart_h") : nullptr;
    const dravel::fw::view::Widget* widget = layer != nullptr ? layer->findWidget("menu_root") : nullptr;
    return widget != nullptr && dravel::fw::view::isElementShown(widget->getElement());
}

} // namespace mirel::app::view
