#pragma once
// The visual effects of a menu transition: each sets one property of the
// menu's current widget from a progress value p (0 hidden, 1 shown). A menu
// without a current widget is left alone.
//
// Stand-in: the component layer's transition effects plug in here; these
// two classes do only the alpha and the four slides the transitions use.
#include <cstdint>

namespace tvn::gui {

class GuiMenu;

class GuiTransitionEffect {
public:
    virtual ~GuiTransitionEffect() = default;
    virtual void apply(GuiMenu& menu, float progress) const = 0;
};

// Opacity = p.
class GuiAlphaEffect final : public GuiTransitionEffect {
public:
    void apply(GuiMenu& menu, float progress) const override;
};

// The widget's offset along one axis is -W, W, -H or H (its design size)
// times (1 - sin(p x pi/2)); the other axis keeps its value.
class GuiSlideEffect final : public GuiTransitionEffect {
public:
    enum class From : std::uint8_t { Left, Right, Top, Bottom };

    explicit GuiSlideEffect(From from) : from_(from) {}
    void apply(GuiMenu& menu, float progress) const override;

private:
    From from_;
};

} // namespace tvn::gui
