#pragma once
// The views of the gallery's list screens: music (its list and three
// sliders), the companions (tabs and scrolling), weapons, the library and
// the key guide (scrolling).
#include "game/app/view/SliderEditing.h"
#include "game/app/view/ViewBase.h"

namespace mirel::app::view {

class MusicView final : public MarkedView {
public:
    // The list's right goes to the menu first; the seek and volume sliders
    // are edited with the pad.
    bool onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler, Element* element,
                       const InputValue& value) override;

private:
    SliderEditing editing_;
};

class TalvekView final : public MarkedView {
public:
    // `L1` and `R1` step the shown entry's tabs past disabled ones; the pad's
    // up and down scroll its page.
    bool onUserInput(dravel::fw::view::Service& service, const InputValue& value) override;
};

class WeaponView final : public MarkedView {
public:
    bool onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler, Element* element,
                       const InputValue& value) override;
};

class LibraryView final : public MarkedView {
public:
    bool onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler, Element* element,
                       const InputValue& value) override;
};

class KeyGuideView final : public MarkedView {
public:
    bool onTvnguiInput(dravel::fw::view::Service& service, tvn::gui::IGuiEventListener* handler, Element* element,
                       const InputValue& value) override;
};

} // namespace mirel::app::view
