/*
 * Turns one pad or stick input into a change of a GUI element: a slider's value, a button set's
 * selected member, a scroll position. The two finders accept a container as well as the control
 * itself, since they search the node tree below it. Direction helpers only read input bits;
 * editSlider, stepButtonSet and scrollBy apply the change, and editSlider also posts the request
 * an edit produced. Nothing is remembered here between calls: the slider editing state belongs to
 * the caller.
 */
#include "game/app/view/ViewControls.h"

#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/View.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/view/ViewBase.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiButtonComponent.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiManager.h"
#include "tvn/gui/IGuiScrollviewComponent.h"
#include "tvn/gui/IGuiSliderComponent.h"

namespace mirel::app::view {
namespace {

constexpr float kScrollStep = 10.0f;

// Depth first, a node before its children, so a match at the start wins over the ones below it.
// Siblings of the start are never visited, and a null start gives null.
template <class Test>
tvn::gui::GuiNode* findNodeWhere(tvn::gui::GuiNode* node, Test&& test)
{
    if (node == nullptr || test(*node)) {
        return node;
    }
    for (tvn::gui::GuiNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling()) {
        if (tvn::gui::GuiNode* found = findNodeWhere(child, test)) {
            return found;
        }
    }
    return nullptr;
}

bool isUsableMember(const tvn::gui::IGuiButtonSetComponent& set, std::int32_t index, bool skipDisabled)
{
    // Without skipDisabled even an index that has no button passes; stepButtonSet then selects it
    // and leaves the focus where it was.
    if (!skipDisabled) {
        return true;
    }
    const tvn::gui::IGuiButtonComponent* button = set.getButton(index);
    return button != nullptr && button->isButtonEnabled();
}

} // namespace

tvn::gui::GuiNode* findSlider(tvn::gui::IGuiElement* element)
{
    return findNodeWhere(element != nullptr ? element->getNode() : nullptr,
                         [](tvn::gui::GuiNode& node) { return node.asSliderFace() != nullptr; });
}

bool editSlider(SliderEditing& editing, dravel::fw::view::Service& service, tvn::gui::GuiNode& slider, SliderKind kind,
                const SliderRequests& requests, const dravel::fw::view::FvInputValue& value)
{
    const input::GameKeyMap* keys = input::GameKeyMap::instance();
    // Without a key map both pad layouts are taken to be in use.
    const std::uint8_t padSetting = keys != nullptr ? keys->padLayoutStyle() : input::GameKeyMap::kPadBoth;
    const tvn::gui::IGuiManager* gui = service.guiManager();
    // Without a GUI manager the face button down decides.
    const std::uint32_t decide = gui != nullptr ? gui->getDecideButtonBit() : kInputRDown;
    const std::uint32_t cancel = gui != nullptr ? gui->getCancelButtonBit() : kInputRRight;
    // The editing state advances here once per input; the request, the step and the return value
    // below all come from this one outcome.
    const SliderEditing::Outcome outcome = editing.onInput(value, padSetting, decide, cancel, requests);
    services::GameFrameServices* frame = services::GameFrameServices::installed();
    if (outcome.request != 0 && frame != nullptr) {
        frame->postRequest(outcome.request);
    }
    tvn::gui::IGuiSliderComponent* face = slider.asSliderFace();
    tvn::gui::IGuiGaugeComponent* gauge = face != nullptr ? face->getGauge() : nullptr;
    // The current value is read from the gauge but written through the slider face, so a slider
    // without a gauge keeps its value while the input still counts as handled.
    if (outcome.direction != 0 && gauge != nullptr) {
        face->setValue(steppedSliderValue(kind, gauge->getValue(), outcome.direction, padSetting));
    }
    return outcome.handled;
}

std::int32_t steppedTabIndex(std::int32_t selected, std::int32_t count, std::int32_t direction,
                             const std::function<bool(std::int32_t index)>& usable)
{
    if (count <= 0 || direction == 0) {
        return -1;
    }
    std::int32_t index = selected;
    // With steps of one, the last try is `selected` itself, so a row whose only usable member is
    // the selected one returns that index and not -1.
    for (std::int32_t tried = 0; tried < count; ++tried) {
        // The remainder of a negative number is negative in C++, hence the added count: from 0 of
        // 4 with direction -1, -1 % 4 is -1, plus 4 is 3, the last index.
        index = ((index + direction) % count + count) % count;
        if (usable(index)) {
            return index;
        }
    }
    return -1;
}

bool stepButtonSet(dravel::fw::view::View& view, tvn::gui::IGuiButtonSetComponent& set, std::int32_t direction,
                   bool skipDisabled)
{
    const std::int32_t index =
        steppedTabIndex(set.findSelectedIndex(), set.getButtonCount(), direction,
                        [&](std::int32_t member) { return isUsableMember(set, member, skipDisabled); });
    if (index < 0) {
        return false;
    }
    set.select(index);
    if (tvn::gui::IGuiButtonComponent* button = set.getButton(index)) {
        view.focusElement(button->getNode(), false);
    }
    return true;
}

std::int32_t tabDirection(const dravel::fw::view::FvInputValue& value)
{
    if ((value.mask4 & kInputL1) != 0) {
        return -1;
    }
    return (value.mask4 & kInputR1) != 0 ? 1 : 0;
}

float scrollAmount(const dravel::fw::view::FvInputValue& value)
{
    if ((value.mask1 & kInputLUp) != 0) {
        return kScrollStep;
    }
    return (value.mask1 & kInputLDown) != 0 ? -kScrollStep : 0.0f;
}

void scrollBy(tvn::gui::IGuiScrollviewComponent& scroll, float dy)
{
    // The setter takes both axes, so x is read only to be written back unchanged.
    float x = 0.0f;
    float y = 0.0f;
    scroll.getScrollPosition(x, y);
    scroll.setScrollPosition(x, y + dy);
}

tvn::gui::IGuiScrollviewComponent* findScrollview(tvn::gui::IGuiElement* element)
{
    // The element's own face is asked before its node, so a scroll view is found even when the
    // element has no node to search from.
    if (element != nullptr && element->asScrollviewFace() != nullptr) {
        return element->asScrollviewFace();
    }
    tvn::gui::GuiNode* found =
        findNodeWhere(element != nullptr ? element->getNode() : nullptr,
                      [](tvn::gui::GuiNode& node) { return node.asScrollviewFace() != nullptr; });
    return found != nullptr ? found->asScrollviewFace() : nullptr;
}

} // namespace mirel::app::view
