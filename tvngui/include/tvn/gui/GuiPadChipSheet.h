#pragma once
// The sheet of pad button pictures one GUI manager cuts its pad glyphs from:
// a "pad" texture made from an image the game holds in memory, cut into
// 88-pixel cells.
//
// Stand-in: the image asset with its cached memory texture and the pad
// sheet's fixed chip table plugs in here. Until then the texture is uploaded
// here directly (the GL thread, like every texture) and the chips are the
// image's whole 88-pixel cells, row by row from the top left.
#include <cstdint>
#include <string>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlTexture.h"

namespace tvn::gui {

class GuiManager;
class GutElement;

// A chip's rectangle in pixels of the sheet image.
struct GuiChipRect {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;

    bool operator==(const GuiChipRect&) const = default;
};

class GuiPadChipSheet : public orlet::OlRefCountedAttr<> {
public:
    static constexpr std::int32_t kCellSize = 88;

    explicit GuiPadChipSheet(GuiManager& manager) : manager_(manager) {}

    // The image format follows the extension of `fileName` (".avif", ".webp"
    // or ".png", in any case). An image that does not decode, or a name
    // without one of these, is logged and leaves the sheet empty.
    void loadFromMemory(const void* bytes, std::int32_t size, const char* fileName);
    // The image path of a layout asset element: the text of the "Path" that
    // follows its "ChipList", the generic pad image replaced by the one of
    // the manager's pad type. Empty without a ChipList or a Path.
    std::string readChipList(const GutElement& asset) const;

    // Null while the sheet is empty.
    orlet::dw::OlTexture* getTexture() const { return texture_.get(); }
    const std::vector<GuiChipRect>& getChips() const { return chips_; }

private:
    GuiManager& manager_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture_;
    std::vector<GuiChipRect> chips_;
};

} // namespace tvn::gui
