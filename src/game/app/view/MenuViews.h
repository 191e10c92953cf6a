#pragma once
// The views of the title's and the story's menus: configuration, save and
// load, and the gallery with its picture, movie and ending screens.
#include "game/app/view/SliderEditing.h"
#include "game/app/view/ViewBase.h"

namespace mirel::app::view {

class ConfigView final : public MarkedView {
public:
    // From the title the focus starts on the text speed.
    void onEnter(dravel::fw::view::Service& service, View* previous) override;
    // The volume row's slider is edited with the pad.
    bool onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler, Element* element,
                       const InputValue& value) override;
    // `L1` and `R1` switch the detail tabs, wrapping at both ends.
    bool onUserInput(dravel::fw::view::Service& service, const InputValue& value) override;

private:
    SliderEditing editing_;
};

class LoadView final : public MenuFirstView {};
class SaveView final : public MenuFirstView {};

class GalleryView final : public MarkedView {
public:
    // From the title the focus starts on the first button.
    void onEnter(dravel::fw::view::Service& service, View* previous) override;
    // Coming back from a gallery lands on the button that opened it.
    void onLeave(dravel::fw::view::Service& service, View* next) override;
};

class PictureView final : public MarkedView {};
class MovieView final : public MarkedView {};
class EndingListView final : public MarkedView {};

} // namespace mirel::app::view
