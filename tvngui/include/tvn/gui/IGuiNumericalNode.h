#pragma once
// The numerical node's face: what game code sets a number, fraction,
// grouped number or price through, and the node's digit-strip asset.
// Operations in their fixed order.
#include <cstdint>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiNumericalNode : public virtual GuiInterface {
public:
    // The value's absolute decimal form (padded with 'p' up to NumFigure
    // when zero padding is on), set through setNumber.
    virtual void setNumberValue(std::int32_t value) = 0;
    // A null text is ignored; one of 20 characters or more is refused with a
    // warning and the old text stays.
    virtual void setNumber(const char* text) = 0;
    // "numerator/denominator" of the absolute values; with zero padding each
    // side is padded to half the figures.
    virtual void setFraction(std::int32_t numerator, std::int32_t denominator) = 0;
    // The absolute value grouped by thousands with ',' (style 3: '.').
    virtual void setSeparatedNumber(std::int32_t style, std::int32_t value) = 0;
    // A grouped price behind the currency's letter: 0 'u' (none), 1 'y',
    // 2 'd', 3 'e' (with '.' and ',' swapped); other currencies change nothing.
    virtual void setPrice(std::int32_t currency, float value) = 0;
    virtual void setZeroPadding(bool zeroPadding) = 0;
    // Where the first figure of the whole current text starts, in the
    // parent's units (the node's position included).
    virtual void getTextOrigin(float& x, float& y) const = 0;
    // Stores the label and looks the asset up; a missing one marks nothing.
    virtual void setImageAssetLabel(const orlet::OlQID& label) = 0;
    // The same asset only loads; another is looked up and loaded, and the
    // previous one unloaded.
    virtual void changeImageAsset(const orlet::OlQID& label) = 0;
    virtual void loadImage() = 0;
    virtual void unloadImage() = 0;
};

} // namespace tvn::gui
