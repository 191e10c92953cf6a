#pragma once
// What several game views do to the GUI elements they are handed: edit a
// slider with the pad, step a button set or tab like a row of tabs, and
// scroll a scroll view by a fixed amount.
#include <cstdint>
#include <functional>

#include "game/app/view/SliderEditing.h"

namespace dravel::fw::view {
class Service;
class View;
} // namespace dravel::fw::view

namespace tvn::gui {
class GuiNode;
class IGuiButtonSetComponent;
class IGuiElement;
class IGuiScrollviewComponent;
} // namespace tvn::gui

namespace mirel::app::view {

// The element's node when it is a slider, else the first slider below it.
tvn::gui::GuiNode* findSlider(tvn::gui::IGuiElement* element);

// One input's slider editing under the key map's pad setting and the GUI's
// decide and cancel buttons: the request posted to the game main frame and
// the slider's value moved. True when the input was taken.
bool editSlider(SliderEditing& editing, dravel::fw::view::Service& service, tvn::gui::GuiNode& slider, SliderKind kind,
                const SliderRequests& requests, const dravel::fw::view::FvInputValue& value);

// The index `direction` (-1 or +1) steps to from `selected` among `count`,
// wrapping at both ends and passing over those `usable` refuses; -1 after
// one full turn without a usable one.
std::int32_t steppedTabIndex(std::int32_t selected, std::int32_t count, std::int32_t direction,
                             const std::function<bool(std::int32_t index)>& usable);

// Selects the member stepped to (with `skipDisabled`, past members that are
// not enabled) and moves the view's focus to it; false when nothing was
// selected.
bool stepButtonSet(dravel::fw::view::View& view, tvn::gui::IGuiButtonSetComponent& set, std::int32_t direction,
                   bool skipDisabled);

// -1 for `L1`, +1 for `R1` in the repeat bits (`L1` first), else 0.
std::int32_t tabDirection(const dravel::fw::view::FvInputValue& value);
// +10 for `L_Up`, -10 for `L_Down` in the held bits (up first), else 0.
float scrollAmount(const dravel::fw::view::FvInputValue& value);

// Moves the view of the scroll view by `dy` (clamped by the scroll view).
void scrollBy(tvn::gui::IGuiScrollviewComponent& scroll, float dy);
// The scroll view of the element: its own face, else the first one below.
tvn::gui::IGuiScrollviewComponent* findScrollview(tvn::gui::IGuiElement* element);

} // namespace mirel::app::view
