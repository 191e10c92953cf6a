/*
 * Gives the choice, dialog and special windows their focus sounds, and the choice lists their
 * stick control. Each focus change ends in markAndSound; the views differ in the sound number and
 * in whether the one-shot mute counts. SelectView changes a copy of the GUI input before the base
 * view handles it, while its user input goes unchanged to the frame services as a possible
 * request. The key map and the frame services are looked up at each use and may be absent.
 */
#include "game/app/view/WindowViews.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "game/app/input/GameKeyMap.h"
#include "game/app/services/GameFrameServices.h"

namespace mirel::app::view {
namespace {

// "se15_btnon".
constexpr std::int32_t kFocusSound = 14;
constexpr std::int32_t kSpecialFocusSound = 15;

// Stick action, then the pad action it stands for; the first present wins.
constexpr std::array<std::pair<int, int>, 4> kStickToPad = {{{20, 0}, {22, 2}, {16, 0}, {18, 2}}};

// Cuts toward zero before dividing: 57.9 gives 0.57, -57.9 gives -0.57, and anything between -1
// and 1 gives 0.
float hundredths(float value)
{
    return std::trunc(value) / 100.0f;
}

} // namespace

void SelectView::onEnter(dravel::fw::view::Service& /*service*/, View* /*previous*/)
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->setInGameAltMode();
    }
}

void SelectView::onFocusChanged(dravel::fw::view::Service& /*service*/, dravel::fw::view::Component* /*oldComponent*/,
                                Element* oldTarget, dravel::fw::view::Component* /*newComponent*/, Element* newTarget)
{
    markAndSound(oldTarget, newTarget, kFocusSound, true);
}

ViewBase::InputValue SelectView::translateStick(const InputValue& value)
{
    InputValue translated = value;
    for (const auto& [stick, pad] : kStickToPad) {
        // Tested on the original bits, and the loop stops at the first hit, so a stick held up and
        // another held down add only one pad direction.
        if (hasAction(value.mask2, stick, true)) {
            const std::uint32_t padBits = actionValue(pad);
            // Zero when the table lacks the pad action, which leaves both masks as they were.
            translated.mask2 |= padBits;
            translated.mask4 |= padBits;
            break;
        }
    }
    translated.value1 = hundredths(value.value1);
    translated.value2 = hundredths(value.value2);
    translated.value3 = hundredths(value.value3);
    translated.value4 = hundredths(value.value4);
    return translated;
}

bool SelectView::onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler,
                               Element* element, const InputValue& value)
{
    return View::onTvnguiInput(service, handler, element, translateStick(value));
}

bool SelectView::onUserInput(dravel::fw::view::Service& /*service*/, const InputValue& value)
{
    services::GameFrameServices* frame = services::GameFrameServices::installed();
    // Without frame services the input is reported as not taken.
    return frame != nullptr && frame->postRequestFromKeys(value.mask2);
}

void DialogView::onFocusChanged(dravel::fw::view::Service& /*service*/, dravel::fw::view::Component* /*oldComponent*/,
                                Element* oldTarget, dravel::fw::view::Component* /*newComponent*/, Element* newTarget)
{
    markAndSound(oldTarget, newTarget, kFocusSound, true);
}

void SpecialView::onFocusChanged(dravel::fw::view::Service& /*service*/, dravel::fw::view::Component* /*oldComponent*/,
                                 Element* oldTarget, dravel::fw::view::Component* /*newComponent*/, Element* newTarget)
{
    // The false lets the sound play even while a mute is pending.
    markAndSound(oldTarget, newTarget, kSpecialFocusSound, false);
}

} // namespace mirel::app::view
