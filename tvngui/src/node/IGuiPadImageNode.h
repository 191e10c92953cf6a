#pragma once
// The pad image node's face, in its fixed slot order.
#include <cstdint>

#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiPadImageNode : public virtual GuiInterface {
public:
    // Arrow bits.
    static constexpr std::uint8_t kArrowTop = 1;
    static constexpr std::uint8_t kArrowBottom = 2;
    static constexpr std::uint8_t kArrowLeft = 4;
    static constexpr std::uint8_t kArrowRight = 8;

    virtual void setSaturationEnabled(bool enabled) = 0;
    virtual std::int32_t getDefine() const = 0;
    // Stores the pad button definition and derives the chip from it.
    virtual void setDefine(std::int32_t define) = 0;
    virtual std::uint8_t getArrow() const = 0;
    virtual void setArrow(std::uint8_t bits) = 0;

protected:
    ~IGuiPadImageNode() override = default;
};

} // namespace tvn::gui
