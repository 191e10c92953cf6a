#pragma once
// The nine-grid node's face: which image asset of the widget it cuts, and
// which chip of it.
#include <cstdint>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiNineGridNode : public virtual GuiInterface {
public:
    // Stores the label and looks the asset up (no localised form, nothing
    // marked); the asset may become null. Loads nothing.
    virtual void setImageAssetLabel(const orlet::OlQID& label) = 0;
    // The asset the label names loaded first, then the previous one
    // unloaded; the same asset is only loaded.
    virtual void changeImageAsset(const orlet::OlQID& label) = 0;
    virtual void loadImage() = 0;
    virtual void unloadImage() = 0;
    // The asset's label, else the node's.
    virtual orlet::OlQID getImageLabel() const = 0;
    // An index the asset has no chip for is refused (0 silently, any other
    // with an error line).
    virtual void setChipIndex(std::int32_t index) = 0;
    virtual std::int32_t getChipIndex() const = 0;

protected:
    IGuiNineGridNode() = default;
    ~IGuiNineGridNode() override = default;
};

} // namespace tvn::gui
