#pragma once
// The visual transitions of a menu: each sets one property of the menu's
// current widget from a progress p (0 fully hidden, 1 fully shown). A menu
// without a current widget is left alone. The base does nothing.
#include <cstdint>

namespace tvn::gui {

class GuiMenu;

class GuiTransition {
public:
    virtual ~GuiTransition() = default;
    virtual void apply(GuiMenu& menu, float progress) const;
};

// Opacity = p.
class GuiAlphaTransition final : public GuiTransition {
public:
    void apply(GuiMenu& menu, float progress) const override;
};

// With s = sin(p x pi/2) and the widget's design size W x H, the offset on
// one axis becomes -W, W, -H or H (kinds 0 to 3) times (1 - s); the other
// axis keeps its value.
class GuiSlideTransition final : public GuiTransition {
public:
    static constexpr std::int32_t kFromLeft = 0;
    static constexpr std::int32_t kFromRight = 1;
    static constexpr std::int32_t kFromTop = 2;
    static constexpr std::int32_t kFromBottom = 3;

    explicit GuiSlideTransition(std::int32_t kind) : kind_(kind) {}
    void apply(GuiMenu& menu, float progress) const override;

private:
    std::int32_t kind_;
};

} // namespace tvn::gui
